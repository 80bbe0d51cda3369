/*
 * Draws data areas as grids of byte cells and leads from a cell back to the rule that fills it.
 * Set_Areas works out a first owner and an overlap for each byte, then Lay_Out fixes where each
 * area starts; painting, hints and clicks all rely on these tables and must follow it. Byte_At
 * turns a mouse position into an area and a byte, and Cell_Rect does the reverse. A click passes
 * the rule's target to the canvas's Open_Target, which the page uses to close itself and pass the
 * target on to its own callback.
 */
#include "common/UData_Map.h"

#include "common/Title_Panel.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>

namespace {

constexpr int Client_Width = 1060;
constexpr int Client_Height = 640;
// Height of an area's title, above its first row of cells. Lay_Out, Cell_Rect, Byte_At and
// paintEvent each add it, so that drawn cells and clicked cells agree.
constexpr int Title_Line = 22;
constexpr int Area_Gap = 10;

// Soft colours that tell neighbouring rules apart; the error colour stays for overlaps.
const QColor Rule_Colours[] = {
    QColor(0xA8, 0xD8, 0xFF), QColor(0xA8, 0xFF, 0xA8), QColor(0xFF, 0xE0, 0x90), QColor(0xD5, 0xD5, 0xFF),
    QColor(0xFC, 0xD6, 0xF4), QColor(0xB8, 0xF0, 0xE8), QColor(0xFF, 0xD8, 0xB0), QColor(0xE0, 0xFA, 0xA0),
};
const QColor Error_Colour(0xD0, 0x20, 0x20);

// Rounds up, so a partly filled last row counts: 80 bytes give 1 row, 81 give 2, and 0 give none.
int Rows_Of(int size)
{
    return (size + Data_Map_Canvas::Cells_Per_Row - 1) / Data_Map_Canvas::Cells_Per_Row;
}

} // namespace

Data_Map_Canvas::Data_Map_Canvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(false);
}

// Rebuilds both per-byte tables from scratch. They are indexed like areas_ and hold positions in
// that area's Spans and Overlaps, so they are valid only for the list set here.
void Data_Map_Canvas::Set_Areas(const QList<Map_Area> &areas)
{
    areas_ = areas;
    first_owner_.assign(std::size_t(areas_.size()), {});
    overlap_.assign(std::size_t(areas_.size()), {});
    std::vector<int> next_free;
    for (qsizetype a = 0; a < areas_.size(); ++a) {
        const Map_Area &area = areas_[a];
        const int size = std::max(area.Size, 0);
        std::vector<int> &first = first_owner_[std::size_t(a)];
        first.assign(std::size_t(size), -1);
        // Each byte is given once, to the first rule in row order that fills it: next_free leads
        // past the bytes already given, so the rules cost their number, not their bytes.
        next_free.resize(std::size_t(size) + 1);
        // At the start each byte leads to itself, which means free. The extra entry at size is
        // never given away, so a search that runs out of free bytes stops there.
        for (int b = 0; b <= size; ++b)
            next_free[std::size_t(b)] = b;
        // Finds the first free byte at or after b. The first loop follows the links to the end;
        // the second points the entries it passed straight at the result, which keeps later
        // searches short.
        const auto free_from = [&](int b) {
            int root = b;
            while (next_free[std::size_t(root)] != root)
                root = next_free[std::size_t(root)];
            while (next_free[std::size_t(b)] != root) {
                const int up = next_free[std::size_t(b)];
                next_free[std::size_t(b)] = root;
                b = up;
            }
            return root;
        };
        for (qsizetype s = 0; s < area.Spans.size(); ++s) {
            const Map_Span &span = area.Spans[s];
            const int last = std::min(span.Last, size - 1);
            // Takes only the free bytes of the span. With spans 0-3 and 2-5 in an area of 8 bytes,
            // the first takes 0 to 3; for the second, free_from(2) follows 2, 3, 4 and returns 4,
            // so it gets 4 and 5, while 2 and 3 keep the first span.
            for (int b = free_from(std::max(span.First, 0)); b <= last; b = free_from(b)) {
                first[std::size_t(b)] = int(s);
                next_free[std::size_t(b)] = b + 1;
            }
        }
        std::vector<int> &overlap = overlap_[std::size_t(a)];
        overlap.assign(std::size_t(size), -1);
        // The overlaps come ready-made from the caller and are not derived from the spans; here
        // they are only cut to the area's bytes.
        for (qsizetype o = 0; o < area.Overlaps.size(); ++o)
            for (int b = std::max(area.Overlaps[o].First, 0); b <= area.Overlaps[o].Last && b < size; ++b)
                overlap[std::size_t(b)] = int(o);
    }
    Lay_Out();
    // New areas may need the same size as the old ones, and then the resize alone would not cause
    // a repaint.
    update();
}

// Stacks the areas from y = 4 down. An area of 100 bytes needs 22 for the title, 2 rows of 12 and
// a gap of 10, so the next one starts at 60. The fixed size is what the scroll area scrolls over.
void Data_Map_Canvas::Lay_Out()
{
    area_top_.clear();
    int top = 4;
    for (const Map_Area &area : areas_) {
        area_top_.push_back(top);
        top += Title_Line + Rows_Of(area.Size) * Cell + Area_Gap;
    }
    setFixedSize(Left + Cells_Per_Row * Cell + 8, top);
}

QRect Data_Map_Canvas::Cell_Rect(int area, int byte) const
{
    const int top = area_top_[std::size_t(area)] + Title_Line;
    // Byte 165 lies in column 5 of row 2; in an area whose top is 4 its cell starts at x = 44 + 60
    // = 104 and y = 26 + 24 = 50.
    return QRect(Left + (byte % Cells_Per_Row) * Cell, top + (byte / Cells_Per_Row) * Cell, Cell, Cell);
}

bool Data_Map_Canvas::Byte_At(const QPoint &point, int &area, int &byte) const
{
    for (qsizetype a = 0; a < areas_.size(); ++a) {
        const int top = area_top_[std::size_t(a)] + Title_Line;
        const int x = point.x() - Left;
        const int y = point.y() - top;
        // The negative cases must go before the division below: it rounds towards zero, so a point
        // just left of the grid would count as column 0.
        if (x < 0 || y < 0 || x >= Cells_Per_Row * Cell || y >= Rows_Of(areas_[a].Size) * Cell)
            continue;
        const int b = (y / Cell) * Cells_Per_Row + x / Cell;
        // The point is in the last row, past the area's final byte. Areas do not share rows, so no
        // other one can match.
        if (b >= areas_[a].Size)
            return false;
        area = int(a);
        byte = b;
        return true;
    }
    return false;
}

// Searches all spans of the area, unlike first_owner_, which keeps one per byte. The result is in
// ascending order, so its front is the span whose colour the cell shows.
std::vector<int> Data_Map_Canvas::Owners(int area, int byte) const
{
    std::vector<int> owners;
    const Map_Area &a = areas_[area];
    for (qsizetype s = 0; s < a.Spans.size(); ++s)
        if (a.Spans[s].First <= byte && byte <= a.Spans[s].Last)
            owners.push_back(int(s));
    return owners;
}

QString Data_Map_Canvas::Hint_At(int area, int byte) const
{
    // Where many rules overlap, the warning names them all; the hint shows the first few whole.
    constexpr std::size_t Rules_Shown = 10;
    QStringList lines{QStringLiteral("%1").arg(byte)};
    const int overlap = overlap_[std::size_t(area)][std::size_t(byte)];
    if (overlap >= 0)
        lines << areas_[area].Overlaps[overlap].Message;
    const std::vector<int> owners = Owners(area, byte);
    for (std::size_t i = 0; i < owners.size() && i < Rules_Shown; ++i)
        lines << areas_[area].Spans[owners[i]].Hint;
    return lines.join(u'\n');
}

void Data_Map_Canvas::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    const QColor grid = palette().color(QPalette::Mid);
    const QColor free = palette().color(QPalette::Base);
    QFont small = font();
    small.setPixelSize(10);
    for (qsizetype a = 0; a < areas_.size(); ++a) {
        const Map_Area &area = areas_[a];
        const int top = area_top_[std::size_t(a)];
        const int rows = Rows_Of(area.Size);
        // Scrolling often exposes just a strip, so areas and rows outside the exposed rectangle
        // are skipped.
        if (!event->rect().intersects(QRect(0, top, width(), Title_Line + rows * Cell)))
            continue;
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(4, top, width() - 8, Title_Line - 4), Qt::AlignLeft | Qt::AlignBottom, area.Title);
        p.setFont(small);
        const std::vector<int> &first = first_owner_[std::size_t(a)];
        const std::vector<int> &overlap = overlap_[std::size_t(a)];
        for (int r = 0; r < rows; ++r) {
            const int y = top + Title_Line + r * Cell;
            if (y > event->rect().bottom() || y + Cell < event->rect().top())
                continue;
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(QRect(0, y, Left - 4, Cell), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(r * Cells_Per_Row));
            for (int c = 0; c < Cells_Per_Row; ++c) {
                const int b = r * Cells_Per_Row + c;
                if (b >= area.Size)
                    break;
                const QRect cell(Left + c * Cell, y, Cell, Cell);
                const int owner = first[std::size_t(b)];
                // The overlap is tested first, as such a byte usually has an owner too. The hatch
                // pattern leaves its gaps unpainted, so a light fill goes under it.
                if (overlap[std::size_t(b)] >= 0) {
                    p.fillRect(cell, Error_Colour.lighter(170));
                    p.fillRect(cell, QBrush(Error_Colour, Qt::BDiagPattern));
                } else {
                    // The colours repeat after the eighth: span 9 gets the same one as span 1. The
                    // test for -1 must come before the remainder.
                    p.fillRect(cell, owner < 0 ? free : Rule_Colours[owner % std::size(Rule_Colours)]);
                }
                p.setPen(grid);
                // drawRect draws its right and bottom lines one pixel outside the rectangle, so it
                // is made smaller to stay within the cell.
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
        // A darker line where one rule's bytes end and the next begin.
        p.setPen(QPen(palette().color(QPalette::Dark), 2));
        // Runs after all cells are filled, or their fills would cover parts of the lines. A span
        // that begins outside the area has no start cell and gets no line.
        for (const Map_Span &span : area.Spans) {
            if (span.First < 0 || span.First >= area.Size)
                continue;
            const QRect start = Cell_Rect(int(a), span.First);
            p.drawLine(start.topLeft(), start.bottomLeft());
        }
    }
}

void Data_Map_Canvas::mousePressEvent(QMouseEvent *event)
{
    int area = 0;
    int byte = 0;
    // Other buttons and points outside the cells go to the base class, which leaves the event to
    // the parent widget.
    if (event->button() != Qt::LeftButton || !Byte_At(event->position().toPoint(), area, byte))
        return QWidget::mousePressEvent(event);
    const std::vector<int> owners = Owners(area, byte);
    if (!owners.empty() && Open_Target)
        Open_Target(areas_[area].Spans[owners.front()].Target);
}

bool Data_Map_Canvas::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        int area = 0;
        int byte = 0;
        // The cell's rectangle goes along so that the tip disappears once the mouse leaves that
        // cell, and the next byte can show its own.
        if (Byte_At(help->pos(), area, byte))
            QToolTip::showText(help->globalPos(), Hint_At(area, byte), this, Cell_Rect(area, byte));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

TFData_Map::TFData_Map(const Page_Context &context, QWidget *parent)
    : Modal_Page(context, Client_Width, Client_Height, parent)
{
    SB_Map = new QScrollArea(this);
    SB_Map->setGeometry(8, Title_Panel::Height + 4, Client_Width - 16, Client_Height - Title_Panel::Height - 84);
    // Made without a parent, as setWidget hands the canvas to the scroll area, which then owns it.
    Canvas = new Data_Map_Canvas;
    SB_Map->setWidget(Canvas);
    Canvas->Open_Target = [this](const Problem_Target &target) {
        accept();
        // This is the page's own callback, not the canvas's of the same name, and it may be unset;
        // the click then just closes the map.
        if (Open_Target)
            Open_Target(target);
    };
    L_Note = new QLabel(this);
    L_Note->setWordWrap(true);
    L_Note->setGeometry(12, Client_Height - 76, Client_Width - 24, 34);
    Btn_OK->setGeometry(16, Client_Height - 38, 112, 28);
    Btn_Cancel->hide();
    Set_Lang();
}

void TFData_Map::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[925]);
    P_Title->Set_Description(t[925]);
    L_Note->setText(t[938]);
    Btn_OK->setText(t[402]);
}

void TFData_Map::Set_Areas(const QList<Map_Area> &areas)
{
    Canvas->Set_Areas(areas);
}
