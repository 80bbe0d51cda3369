/*
 * Lays the report out on pages first and paints it afterwards. Layout visits the blocks in order,
 * measures their texts and appends Items with fixed rectangles to the last of its Pages, moving y_
 * down and starting a page when the next piece does not fit. Paint_Pages decides which sections go
 * sideways, then replays the Items with a QPainter; the page count is known by then, so the footer
 * can give it. Measuring and painting must use the same fonts and wrap mode, or texts outgrow
 * their rectangles. Pdf runs the same painting into memory.
 */
#include "report/Report_Pages.h"

#include "config/Cross_Checks.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace Report {

namespace {

// Everything is laid out in points (1/72 inch) inside the page's margins. Text is measured and
// drawn in a font ten times the size under a painter scaled by a tenth: a font engine rounds
// advances to whole pixels, and at 7 px that rounding would let the drawn text outgrow its cell.
constexpr double Text_Scale = 10.0;
// The values index Fonts::Font and Layout's metrics_, so a new kind needs an entry made in Fonts
// and the 7 raised in both places.
enum class Font_Kind { Body, Bold, Heading, Subheading, Cell, Cell_Bold, Small };

struct Fonts
{
    QFont Font[7];

    Fonts()
    {
        // Sizes are given in points: 9 becomes a font of 90 pixels, drawn under a scale of a
        // tenth.
        const auto make = [](int size, bool bold) {
            QFont font;
            font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
            font.setStyleHint(QFont::SansSerif);
            // Pixel sizes in points: the painter is scaled to the device, so the layout measured
            // here is the one drawn on any resolution.
            font.setPixelSize(int(size * Text_Scale));
            font.setBold(bold);
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setKerning(false);
            // No ligatures: text taken from the PDF must read "fi" as two letters, as the file
            // holds them.
            font.setStyleStrategy(QFont::PreferNoShaping);
            return font;
        };
        Font[int(Font_Kind::Body)] = make(9, false);
        Font[int(Font_Kind::Bold)] = make(9, true);
        Font[int(Font_Kind::Heading)] = make(14, true);
        Font[int(Font_Kind::Subheading)] = make(11, true);
        Font[int(Font_Kind::Cell)] = make(7, false);
        Font[int(Font_Kind::Cell_Bold)] = make(7, true);
        Font[int(Font_Kind::Small)] = make(6, false);
    }
    const QFont &operator[](Font_Kind kind) const { return Font[int(kind)]; }
};

// One piece to paint, in points from the top left of the printable area. Items are painted in the
// order they were added, so a box must be added before the text that lies on it.
struct Item
{
    // Text is one line placed by Align; Wrapped_Text is broken into lines again when painted and
    // takes no notice of Align.
    enum class Kind { Text, Wrapped_Text, Box };
    Kind What = Kind::Text;
    QRectF Rect;
    QString Text;
    Font_Kind Font = Font_Kind::Body;
    QColor Colour = Qt::black; // text or frame
    QColor Fill;               // boxes: invalid for none
    int Align = Qt::AlignLeft | Qt::AlignTop;
};

struct Page
{
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    std::vector<Item> Items;
};

constexpr double Pad = 2.0;
// Layout::Height takes this strip off the page, and Paint_Pages draws the title and the page
// number in it.
constexpr double Footer_Height = 16.0;
// The same grid, head and alert colours as in the HTML styles, so a change belongs in both.
const QColor Grid_Colour(0x99, 0x99, 0x99);
const QColor Head_Fill(0xDD, 0xE5, 0xEE);
const QColor Alert_Colour(0xB0, 0x00, 0x00);

// A text as one paragraph of lines: line breaks of the files become line separators, other
// controls blanks.
QString Shown(const QString &text)
{
    QString out = text;
    // Pairs go first: taken one character at a time, a carriage return with its line feed would
    // give two breaks. A tab is below 0x20 too and becomes a blank.
    out.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    for (QChar &c : out)
        if (c == u'\r' || c == u'\n')
            c = QChar::LineSeparator;
        else if (c.unicode() < 0x20)
            c = u' ';
    return out;
}

// y_ is where the next piece goes on the last page. The block operators keep one order: measure,
// call Need, then add at y_ and move it down. Need may start a page and reset y_, so a rectangle
// computed before that call would be out of place.
class Layout
{
public:
    Layout(QSizeF portrait, QSizeF landscape) : portrait_(portrait), landscape_(landscape)
    {
        // metrics_ follows the order of Font_Kind. The first page must exist before any block is
        // laid out, because Width and Height read the last page.
        for (int k = 0; k < 7; ++k)
            metrics_.emplace_back(fonts_.Font[k]);
        New_Page(QPageLayout::Portrait);
    }

    std::vector<Page> Pages;
    const Fonts &Font_Set() const { return fonts_; }

    void operator()(const Heading &h)
    {
        const Font_Kind kind = h.Level == 1 ? Font_Kind::Heading : Font_Kind::Subheading;
        const double height = Text_Height(h.Text, kind, Width()) + (h.Level == 1 ? 8 : 4);
        // A heading never stands alone at the foot of a page.
        Need(height + 40);
        // A section heading gets 8 points above it when something already stands on the page; at
        // the top of a page, and for lower headings, it is 2.
        y_ += h.Level == 1 && y_ > 0 ? 8 : 2;
        Add_Wrapped({0, y_, Width(), height}, h.Text, kind, Qt::black);
        y_ += height;
        if (h.Level == 1)
            Add_Box({0, y_ - 3, Width(), 0.8}, QColor(0x44, 0x44, 0x66), QColor(0x44, 0x44, 0x66));
    }

    void operator()(const Paragraph &p)
    {
        const Font_Kind kind = p.Alert ? Font_Kind::Bold : Font_Kind::Body;
        const double height = Text_Height(p.Text, kind, Width());
        Need(height);
        Add_Wrapped({0, y_, Width(), height}, p.Text, kind, p.Alert ? Alert_Colour : QColor(Qt::black));
        y_ += height + 4;
    }

    void operator()(const Fields &f)
    {
        double name_width = 0;
        for (const Field &field : f.Items)
            name_width = std::max(name_width, Advance(field.Name, Font_Kind::Bold));
        // The names take what the widest needs, but at most a third of the page, so the values
        // keep at least two thirds. Longer names wrap.
        name_width = std::min(name_width + 2 * Pad, Width() / 3);
        for (const Field &field : f.Items) {
            const double value_width = Width() - name_width;
            const double height = std::max(Text_Height(field.Name, Font_Kind::Bold, name_width - 2 * Pad),
                                           Text_Height(field.Value, Font_Kind::Body, value_width - 2 * Pad)) +
                                  2 * Pad;
            Need(height);
            Add_Wrapped({Pad, y_ + Pad, name_width - 2 * Pad, height}, field.Name, Font_Kind::Bold, Qt::black);
            Add_Wrapped({name_width + Pad, y_ + Pad, value_width - 2 * Pad, height}, field.Value, Font_Kind::Body,
                        Qt::black);
            y_ += height;
        }
        y_ += 6;
    }

    void operator()(const Table &t)
    {
        const std::size_t columns = std::size_t(t.Columns.size());
        if (columns == 0)
            return;
        const std::vector<double> widths = Column_Widths(Natural_Widths(t), Width());
        const double head_height = Row_Height(t.Columns, widths, Font_Kind::Cell_Bold);
        const auto head = [&] { Row(t.Columns, widths, head_height, Font_Kind::Cell_Bold, Head_Fill); };
        // Asks for the head and a row of the same height, so that a head is not left at the foot
        // of a page when its first row is a low one.
        Need(2 * head_height);
        head();
        for (const QStringList &row : t.Rows) {
            const double height = Row_Height(row, widths, Font_Kind::Cell);
            // The second test is false just under a head at the top of a page. A row too tall for
            // a page is then drawn there, instead of leaving a page with a head and nothing else.
            if (y_ + height > Height() && y_ > head_height) {
                New_Page(Orientation());
                head();
            }
            Row(row, widths, height, Font_Kind::Cell, QColor());
        }
        y_ += 8;
    }

    void operator()(const Map_Picture &m)
    {
        int end = m.Size;
        for (const Map_Span &span : m.Spans)
            end = std::max(end, span.Last + 1);
        const int lines = (end + Map_Bytes_Per_Line - 1) / Map_Bytes_Per_Line;
        const double left = 26;
        // The 32 boxes must fit beside the 26 points for the byte numbers: a width of 506 gives
        // (506 - 26) / 32 = 15. Wider pages stop at 16.
        const double cell = std::min(16.0, (Width() - left) / Map_Bytes_Per_Line);
        const Map_Cells cells = Cells_Of(m, end);
        const std::vector<int> &owner = cells.Owner;
        const std::vector<int> &row_of = cells.Row;
        for (int line = 0; line < lines; ++line) {
            // Room is asked for line by line, so a large area can run on over several pages.
            Need(cell);
            Add_Text({0, y_, left - 3, cell}, QString::number(line * Map_Bytes_Per_Line), Font_Kind::Small, Qt::black,
                     Qt::AlignRight | Qt::AlignVCenter);
            for (int i = 0; i < Map_Bytes_Per_Line; ++i) {
                const int b = line * Map_Bytes_Per_Line + i;
                if (b >= end)
                    break;
                const int who = owner[std::size_t(b)];
                const unsigned fill = who == -2 ? Overlap_Colour : who < 0 ? Free_Colour : Map_Colours[who];
                const QRectF box(left + i * cell, y_, cell, cell);
                Add_Box(box, b >= m.Size ? Alert_Colour : QColor(Qt::white), QColor(QRgb(fill)));
                // The test of i comes before owner[b - 1] is read, so byte 0 does not look in
                // front of the vector. It also repeats the row number at the start of a line.
                const bool starts = who != -1 && (i == 0 || owner[std::size_t(b - 1)] != who ||
                                                  row_of[std::size_t(b - 1)] != row_of[std::size_t(b)]);
                if (starts && row_of[std::size_t(b)] > 0)
                    Add_Text(box.adjusted(1, 0, 8, 0), QString::number(row_of[std::size_t(b)]), Font_Kind::Small,
                             Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
            }
            y_ += cell;
        }
        // The key: free bytes, and bytes more than one rule fills.
        y_ += 3;
        Need(cell);
        double x = left;
        for (const auto &[fill, text] :
             {std::pair{Free_Colour, m.Free_Text}, std::pair{Overlap_Colour, m.Overlap_Text}}) {
            Add_Box({x, y_ + 2, cell - 4, cell - 4}, Grid_Colour, QColor(QRgb(fill)));
            const double width = Advance(text, Font_Kind::Small) + 1;
            Add_Text({x + cell, y_, width, cell}, text, Font_Kind::Small, Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
            x += cell + width + 12;
        }
        y_ += cell + 6;
    }

    // A section with a table wider than an upright page goes on pages turned sideways, its
    // heading with it; the next section turns back.
    void Start_Section(QPageLayout::Orientation orientation)
    {
        // A section in the same orientation goes on below the one before; only a turn needs a new
        // page.
        if (orientation != Orientation())
            New_Page(orientation);
    }

    bool Too_Wide_For_Upright(const Table &t) const
    {
        // Adds up the widths with wrapped titles, so a table is turned only when its cells or
        // single title words need the room. The comparison is with the upright page even while a
        // sideways one is open.
        double sum = 0;
        for (const Natural_Width &w : Natural_Widths(t))
            sum += w.Cells;
        return sum > portrait_.width();
    }

private:
    QPageLayout::Orientation Orientation() const { return Pages.back().Orientation; }
    double Width() const { return Size().width(); }
    double Height() const { return Size().height() - Footer_Height; }
    QSizeF Size() const { return Orientation() == QPageLayout::Portrait ? portrait_ : landscape_; }

    void New_Page(QPageLayout::Orientation orientation)
    {
        // A page with nothing on it is reused and just given the new orientation. A wide first
        // section can so turn page one without leaving a blank page before it.
        if (!Pages.empty() && Pages.back().Items.empty()) {
            Pages.back().Orientation = orientation;
        } else {
            Pages.push_back({orientation, {}});
        }
        y_ = 0;
    }

    void Need(double height)
    {
        // With y_ at 0 the page is as empty as a new one would be, so a piece taller than the page
        // is drawn there as it is.
        if (y_ + height > Height() && y_ > 0)
            New_Page(Orientation());
    }

    double Advance(const QString &text, Font_Kind kind) const
    {
        // A text with breaks is as wide as its widest line. The metrics are those of the large
        // font, so the result is divided by Text_Scale to get points.
        if (text.contains(u'\n') || text.contains(u'\r')) {
            double widest = 0;
            for (const QString &line : Shown(text).split(QChar::LineSeparator))
                widest = std::max(widest, metrics_[std::size_t(kind)].horizontalAdvance(line));
            return widest / Text_Scale;
        }
        return metrics_[std::size_t(kind)].horizontalAdvance(text) / Text_Scale;
    }

    double Line_Height(Font_Kind kind) const { return std::ceil(metrics_[std::size_t(kind)].height()) / Text_Scale; }

    // The height of a text wrapped at word boundaries, or anywhere where a word is wider than the
    // width.
    double Text_Height(const QString &text, Font_Kind kind, double width) const
    {
        const double line = Line_Height(kind);
        if (text.isEmpty())
            return line;
        // The short way for a text that fits on one line. Add_Wrapped makes the same test with the
        // same width, and the two must go on agreeing, or a text would be painted in more lines
        // than it was given room for.
        if (!text.contains(u'\n') && !text.contains(u'\r') && Advance(text, kind) <= width)
            return line;
        QTextLayout layout(Shown(text), fonts_[kind]);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            // The width decides where this line ends, so it must be set before the next line is
            // asked for. Only the lines are counted; their height comes from Line_Height.
            l.setLineWidth(width * Text_Scale);
            ++count;
        }
        layout.endLayout();
        return line * std::max(count, 1);
    }

    // Each column its natural width when all fit; else the narrow ones keep theirs and the rest
    // share what is left evenly, wrapping.
    // A column's width with its title on one line, and with the title wrapped at its blanks.
    struct Natural_Width
    {
        double Whole = 0;
        double Cells = 0;
    };

    std::vector<Natural_Width> Natural_Widths(const Table &t) const
    {
        const std::size_t columns = std::size_t(t.Columns.size());
        std::vector<Natural_Width> natural(columns);
        for (std::size_t c = 0; c < columns; ++c) {
            const QString &title = t.Columns[qsizetype(c)];
            natural[c].Whole = Advance(title, Font_Kind::Cell_Bold);
            for (const QString &word : title.split(u' ', Qt::SkipEmptyParts))
                natural[c].Cells = std::max(natural[c].Cells, Advance(word, Font_Kind::Cell_Bold));
        }
        for (const QStringList &row : t.Rows)
            for (std::size_t c = 0; c < columns && c < std::size_t(row.size()); ++c)
                natural[c].Cells = std::max(natural[c].Cells, Advance(row[qsizetype(c)], Font_Kind::Cell));
        for (Natural_Width &w : natural) {
            // The half point is slack, so a text that just fits is not wrapped through rounding.
            // Whole is kept from falling below Cells, so sharing out room in Column_Widths does
            // not make a column narrower than its cells.
            w.Cells += 2 * Pad + 0.5;
            w.Whole = std::max(w.Whole + 2 * Pad + 0.5, w.Cells);
        }
        return natural;
    }

    // Each column its whole width when all fit; else titles wrap at their blanks first, the
    // room left going to the wrapped titles; only then the narrow columns keep theirs and the
    // rest share what is left evenly, their cells wrapping.
    static std::vector<double> Column_Widths(const std::vector<Natural_Width> &natural, double width)
    {
        double whole = 0;
        double cells = 0;
        for (const Natural_Width &w : natural) {
            whole += w.Whole;
            cells += w.Cells;
        }
        std::vector<double> widths(natural.size());
        if (whole <= width) {
            for (std::size_t c = 0; c < natural.size(); ++c)
                widths[c] = natural[c].Whole;
            return widths;
        }
        if (cells <= width) {
            // whole is above width and cells is not, so the divisor is above zero. With cells 200,
            // whole 300 and width 250 the share is 0.5, and a column of 40 to 80 gets 60.
            const double share = (width - cells) / (whole - cells);
            for (std::size_t c = 0; c < natural.size(); ++c)
                widths[c] = natural[c].Cells + share * (natural[c].Whole - natural[c].Cells);
            return widths;
        }
        std::vector<std::size_t> order(natural.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Narrowest first, so what a narrow column leaves over raises the share of the wider ones.
        // With needs of 30, 100 and 300 in a width of 300, the first takes 30 of a share of 100,
        // the second 100 of 135, and the last gets the remaining 170. order holds column numbers,
        // so widths stays in table order.
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return natural[a].Cells < natural[b].Cells; });
        double left = width;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const double share = left / double(order.size() - k);
            const double w = std::min(natural[order[k]].Cells, share);
            widths[order[k]] = w;
            left -= w;
        }
        return widths;
    }

    double Row_Height(const QStringList &cells, const std::vector<double> &widths, Font_Kind kind) const
    {
        // Starts from one line, so a row of empty cells keeps its height; the tallest cell then
        // decides.
        double height = Line_Height(kind);
        for (std::size_t c = 0; c < widths.size() && c < std::size_t(cells.size()); ++c)
            height = std::max(height, Text_Height(cells[qsizetype(c)], kind, widths[c] - 2 * Pad));
        return height + 2 * Pad;
    }

    void Row(const QStringList &cells, const std::vector<double> &widths, double height, Font_Kind kind,
             const QColor &fill)
    {
        double x = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            // The box goes first, as its fill would cover the text. A row short of cells still
            // gets its empty boxes, which keeps the grid whole.
            Add_Box({x, y_, widths[c], height}, Grid_Colour, fill);
            const QString text = c < std::size_t(cells.size()) ? cells[qsizetype(c)] : QString();
            if (!text.isEmpty())
                Add_Wrapped({x + Pad, y_ + Pad, widths[c] - 2 * Pad, height - 2 * Pad}, text, kind, Qt::black);
            x += widths[c];
        }
        y_ += height;
    }

    void Add_Wrapped(const QRectF &rect, const QString &text, Font_Kind kind, const QColor &colour)
    {
        Item item;
        const bool one_line = !text.contains(u'\n') && !text.contains(u'\r') && Advance(text, kind) <= rect.width();
        item.What = one_line ? Item::Kind::Text : Item::Kind::Wrapped_Text;
        item.Rect = rect;
        item.Text = one_line ? text : Shown(text);
        item.Font = kind;
        item.Colour = colour;
        Pages.back().Items.push_back(std::move(item));
    }

    void Add_Text(const QRectF &rect, const QString &text, Font_Kind kind, const QColor &colour, int align)
    {
        Item item;
        item.Rect = rect;
        item.Text = text;
        item.Font = kind;
        item.Colour = colour;
        item.Align = align;
        Pages.back().Items.push_back(std::move(item));
    }

    void Add_Box(const QRectF &rect, const QColor &frame, const QColor &fill)
    {
        Item item;
        item.What = Item::Kind::Box;
        item.Rect = rect;
        item.Colour = frame;
        item.Fill = fill;
        Pages.back().Items.push_back(std::move(item));
    }

    QSizeF portrait_;
    QSizeF landscape_;
    Fonts fonts_;
    std::vector<QFontMetricsF> metrics_;
    double y_ = 0;
};

QSizeF Paint_Size(const QPageLayout &layout, QPageLayout::Orientation orientation)
{
    // Turning a copy leaves the caller's layout as it is. The size is that inside the margins.
    QPageLayout turned = layout;
    turned.setOrientation(orientation);
    return turned.paintRect(QPageLayout::Point).size();
}

} // namespace

int Paint_Pages(const Document &document, QPagedPaintDevice &device)
{
    const QPageLayout start = device.pageLayout();
    Layout layout(Paint_Size(start, QPageLayout::Portrait), Paint_Size(start, QPageLayout::Landscape));
    const std::vector<Block> &blocks = document.Blocks;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const auto *heading = std::get_if<Heading>(&blocks[b]);
        if (heading != nullptr && heading->Level == 1) {
            bool wide = false;
            // Looks ahead to the next section heading: one wide table turns the whole section, and
            // that must be known before the heading is laid out. Blocks before the first section
            // stay upright.
            for (std::size_t n = b + 1; n < blocks.size() && !wide; ++n) {
                const auto *next = std::get_if<Heading>(&blocks[n]);
                if (next != nullptr && next->Level == 1)
                    break;
                if (const auto *table = std::get_if<Table>(&blocks[n]))
                    wide = layout.Too_Wide_For_Upright(*table);
            }
            layout.Start_Section(wide ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
        std::visit(layout, blocks[b]);
    }
    std::vector<Page> &pages = layout.Pages;
    // An empty last page is dropped unless it is the only one: pages.front() below needs a page,
    // and a report without blocks still prints its footer.
    if (!pages.empty() && pages.back().Items.empty() && pages.size() > 1)
        pages.pop_back();

    // The first page's orientation must be set before begin, which opens that page. Later pages
    // are turned just before newPage for the same reason.
    device.setPageOrientation(pages.front().Orientation);
    QPainter painter;
    // 0 tells the caller that painting could not start; a painted report has at least one page.
    if (!painter.begin(&device))
        return 0;
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const int total = int(pages.size());
    for (int p = 0; p < total; ++p) {
        const Page &page = pages[std::size_t(p)];
        if (p > 0) {
            device.setPageOrientation(page.Orientation);
            device.newPage();
        }
        // The footer leaves the painter moved and scaled down, and newPage does not undo that.
        painter.resetTransform();
        const QRectF paint = device.pageLayout().paintRect(QPageLayout::Point);
        // Makes one unit a point: at 600 dots per inch the scale is 600 / 72, about 8.33.
        painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
        for (const Item &item : page.Items) {
            switch (item.What) {
            case Item::Kind::Box:
                painter.setPen(item.Colour.isValid() ? QPen(item.Colour, 0.5) : QPen(Qt::NoPen));
                painter.setBrush(item.Fill.isValid() ? QBrush(item.Fill) : QBrush(Qt::NoBrush));
                painter.drawRect(item.Rect);
                break;
            case Item::Kind::Text:
            case Item::Kind::Wrapped_Text: {
                // Keeps the move and the scale of a tenth to this one text, so the next item
                // counts from the page's corner again.
                painter.save();
                painter.translate(item.Rect.topLeft());
                painter.scale(1 / Text_Scale, 1 / Text_Scale);
                painter.setFont(layout.Font_Set()[item.Font]);
                painter.setPen(item.Colour);
                const QRectF rect(0, 0, item.Rect.width() * Text_Scale, item.Rect.height() * Text_Scale);
                if (item.What == Item::Kind::Text)
                    painter.drawText(rect, item.Align | Qt::TextSingleLine, item.Text);
                else
                    painter.drawText(rect, item.Text, wrap);
                painter.restore();
                break;
            }
            }
        }
        // Still in points here: the footer starts 4 points into the 16 kept for it, which leaves
        // 12 for its line.
        painter.translate(0, paint.height() - Footer_Height + 4);
        painter.scale(1 / Text_Scale, 1 / Text_Scale);
        painter.setFont(layout.Font_Set()[Font_Kind::Small]);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        const QRectF foot(0, 0, paint.width() * Text_Scale, (Footer_Height - 4) * Text_Scale);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, document.Title);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                         Config::Fill_Places(document.Page_Text, {QString::number(p + 1), QString::number(total)}));
    }
    painter.end();
    // The user's page set-up stays as it was for the next preview or print.
    device.setPageLayout(start);
    return total;
}

QByteArray Pdf(const Document &document, QPageSize::PageSizeId page_size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer it writes to is closed.
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(document.Title);
        writer.setCreator(QStringLiteral("Tessera"));
        writer.setPageLayout(QPageLayout(QPageSize(page_size), QPageLayout::Portrait, QMarginsF(15, 15, 15, 12),
                                         QPageLayout::Millimeter));
        Paint_Pages(document, writer);
    }
    buffer.close();
    return bytes;
}

} // namespace Report
