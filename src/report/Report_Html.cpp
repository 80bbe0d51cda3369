/*
 * Draws the report as XHTML by appending strings: Html writes the head, visits the blocks in their
 * order with one Writer, and closes the body. The Writer has one call operator per block type and
 * a single growing text behind them, so the order of the visits is the order on the page. Report
 * texts pass through Escaped before they enter the markup. A data area becomes an SVG picture on a
 * fixed grid, its positions computed from byte numbers.
 */
#include "report/Report_Html.h"

#include <QString>

namespace Report {

namespace {

// Text for XHTML: the markup characters as references, and the characters XML does not allow
// (controls other than tab and line breaks, lone surrogates) as the replacement character.
QString Escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'<')
            out += QLatin1String("&lt;");
        else if (u == u'>')
            out += QLatin1String("&gt;");
        else if (u == u'&')
            out += QLatin1String("&amp;");
        else if (u == u'"')
            out += QLatin1String("&quot;");
        else if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the line feed that follows makes the break
        else if (u == u'\r' || u == u'\n')
            out += QLatin1String("<br/>");
        else if ((u < 0x20 && u != u'\t') || u == 0xFFFE || u == 0xFFFF)
            out += QChar(0xFFFD);
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A valid pair is two UTF-16 units for one character. Both are copied and the index
            // moves past the second, so the test for a lone surrogate below does not see half a
            // pair.
            out += c;
            out += text[++i];
        } else if (c.isSurrogate())
            out += QChar(0xFFFD);
        else
            out += c;
    }
    return out;
}

QString Colour(unsigned rgb)
{
    // Padded to six digits: 0x00FF00 gives #00ff00, where without the zeros the digits would name
    // another colour. rgb must fit in 24 bits.
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

const char Style_Table[] = "border-collapse:collapse;margin:4px 0 12px 0;font-size:9pt";
// The overflow-wrap lets a long word without blanks break inside its cell instead of stretching
// the table.
const char Style_Cell[] = "border:1px solid #999;padding:2px 4px;vertical-align:top;overflow-wrap:anywhere";
const char Style_Head[] =
    "border:1px solid #999;padding:2px 4px;background:#dde5ee;text-align:left;vertical-align:bottom";

class Writer
{
public:
    QString Out;

    void operator()(const Heading &h)
    {
        if (h.Level == 1)
            Out += QStringLiteral(
                       "<h2 style=\"font-size:14pt;margin:18px 0 6px 0;border-bottom:1px solid #446\">%1</h2>\n")
                       .arg(Escaped(h.Text));
        else
            Out += QStringLiteral("<h3 style=\"font-size:11pt;margin:12px 0 4px 0\">%1</h3>\n").arg(Escaped(h.Text));
    }

    void operator()(const Paragraph &p)
    {
        // Both values go in with one arg call, which fills the places in a single pass, so a text
        // holding %1 or %2 stays as typed. Chained calls would look for places inside the text
        // just put in.
        Out += QStringLiteral("<p style=\"margin:4px 0%1\">%2</p>\n")
                   .arg(p.Alert ? QStringLiteral(";color:#b00000;font-weight:bold") : QString(), Escaped(p.Text));
    }

    void operator()(const Fields &f)
    {
        Out += QStringLiteral("<table style=\"%1\"><tbody>\n").arg(QLatin1String(Style_Table));
        for (const Field &field : f.Items)
            Out += QStringLiteral("<tr><th style=\"%1\">%2</th><td style=\"%3\">%4</td></tr>\n")
                       .arg(QLatin1String(Style_Head), Escaped(field.Name), QLatin1String(Style_Cell),
                            Escaped(field.Value));
        Out += QLatin1String("</tbody></table>\n");
    }

    void operator()(const Table &t)
    {
        // The head repeats on every printed page.
        Out += QStringLiteral("<table style=\"%1\"><thead><tr>").arg(QLatin1String(Style_Table));
        for (const QString &column : t.Columns)
            Out += QStringLiteral("<th style=\"%1\">%2</th>").arg(QLatin1String(Style_Head), Escaped(column));
        Out += QLatin1String("</tr></thead><tbody>\n");
        // The opening tag is the same for the whole table, so it is built once. The cell text is
        // joined on with +, which leaves percent signs in it alone.
        const QString open = QStringLiteral("<td style=\"%1\">").arg(QLatin1String(Style_Cell));
        for (const QStringList &row : t.Rows) {
            Out += QLatin1String("<tr>");
            for (const QString &cell : row)
                Out += open + Escaped(cell) + QLatin1String("</td>");
            Out += QLatin1String("</tr>\n");
        }
        Out += QLatin1String("</tbody></table>\n");
    }

    void operator()(const Map_Picture &m)
    {
        constexpr int cell = 20;
        constexpr int left = 44;
        // Rules may fill bytes past the area's end, and the picture grows to show them. With Size
        // 32 and a span ending at byte 35, end is 36 and lines is (36 + 31) / 32 = 2.
        const int end = std::max(m.Size, Picture_End(m));
        const int lines = (end + Map_Bytes_Per_Line - 1) / Map_Bytes_Per_Line;
        // The extra 2 leaves room for the outlines, as the boxes are drawn one unit in from the
        // edge. Two lines of bytes give a height of 40 + 2 + 20 + 6 = 68.
        const int width = left + Map_Bytes_Per_Line * cell + 2;
        const int height = lines * cell + 2 + cell + 6; // the key below the bytes
        Out +=
            QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                           "style=\"display:block;margin:4px 0\" font-family=\"sans-serif\" font-size=\"8\">\n")
                .arg(width)
                .arg(height);
        // The loop below reads an entry for every byte up to end, so Cells_Of must be asked for
        // that same end.
        const Map_Cells cells = Cells_Of(m, end);
        const std::vector<int> &owner = cells.Owner;
        const std::vector<int> &row_of = cells.Row;
        for (int line = 0; line < lines; ++line)
            Out += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>")
                       .arg(left - 4)
                       .arg(line * cell + 14)
                       .arg(line * Map_Bytes_Per_Line);
        for (int b = 0; b < end; ++b) {
            const int x = left + (b % Map_Bytes_Per_Line) * cell;
            const int y = (b / Map_Bytes_Per_Line) * cell;
            const int who = owner[std::size_t(b)];
            // -2 is tested before the general test for negative values, or shared bytes would come
            // out as free.
            const unsigned fill = who == -2 ? Overlap_Colour : who < 0 ? Free_Colour : Map_Colours[who];
            // A byte past the area's end gets a red outline, so it stands out while its fill still
            // tells the rule.
            Out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"%4\" stroke=\"%5\"/>")
                       .arg(x + 1)
                       .arg(y + 1)
                       .arg(cell)
                       .arg(Colour(fill), b >= m.Size ? QStringLiteral("#d00000") : QStringLiteral("#ffffff"));
            // Each rule named by its row where its bytes begin, and again at the start of a line.
            const bool starts =
                who != -1 && (b == 0 || owner[std::size_t(b - 1)] != who ||
                              row_of[std::size_t(b - 1)] != row_of[std::size_t(b)] || b % Map_Bytes_Per_Line == 0);
            if (starts && row_of[std::size_t(b)] > 0)
                Out += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>")
                           .arg(x + 3)
                           .arg(y + 14)
                           .arg(row_of[std::size_t(b)]);
        }
        // The key: free bytes, and bytes more than one rule fills.
        const int key = lines * cell + 8;
        // Free_Text goes in with the last of the chained calls, so no later arg can take a percent
        // sign in it for a place.
        Out += QStringLiteral("\n<rect x=\"%1\" y=\"%2\" width=\"12\" height=\"12\" fill=\"%3\" stroke=\"#999999\"/>"
                              "<text x=\"%4\" y=\"%5\">%6</text>")
                   .arg(left + 1)
                   .arg(key)
                   .arg(Colour(Free_Colour))
                   .arg(left + 18)
                   .arg(key + 10)
                   .arg(Escaped(m.Free_Text));
        // The second key starts after an estimate of the first text's width, 5 units a character,
        // because nothing is measured here. Ten characters give 44 + 30 + 50 = 124. The text is
        // counted as typed, not in its escaped form.
        const int second = left + 30 + int(m.Free_Text.size()) * 5;
        Out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"12\" height=\"12\" fill=\"%3\"/>"
                              "<text x=\"%4\" y=\"%5\">%6</text>")
                   .arg(second)
                   .arg(key)
                   .arg(Colour(Overlap_Colour))
                   .arg(second + 17)
                   .arg(key + 10)
                   .arg(Escaped(m.Overlap_Text));
        Out += QLatin1String("\n</svg>\n");
    }

private:
    static int Picture_End(const Map_Picture &m)
    {
        // Last is itself a filled byte, so one is added to get an end. Without spans the result is
        // 0 and the caller keeps the area's size.
        int end = 0;
        for (const Map_Span &span : m.Spans)
            end = std::max(end, span.Last + 1);
        return end;
    }
};

} // namespace

QByteArray Html(const Document &document)
{
    // Page_Text is not used here, as page numbers belong to the paged output. Title goes into the
    // head only, not into the body.
    Writer w;
    w.Out.reserve(1 << 20);
    w.Out += QStringLiteral(
                 "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                 "<meta charset=\"utf-8\"/>\n<title>%1</title>\n</head>\n"
                 "<body style=\"font-family:sans-serif;font-size:10pt;color:#000;background:#fff;margin:16px\">\n")
                 .arg(Escaped(document.Title));
    for (const Block &block : document.Blocks)
        std::visit(w, block);
    w.Out += QLatin1String("</body>\n</html>\n");
    return w.Out.toUtf8();
}

} // namespace Report
