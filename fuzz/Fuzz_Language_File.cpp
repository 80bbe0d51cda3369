// A language file: decoded, then applied line by line over the English table.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "language/Language_File.h"
#include "platform/Text_Decoding.h"
#include "platform/Text_Trim.h"

#include <QStringList>

namespace {

// The index a line names, read as a plain number of any length ("STR" blanks digits "="), or -1
// when the line does not have that shape; a number beyond the table gives a large value.
qint64 Named_Index(QStringView line)
{
    line = Trimmed_View(line);
    if (!line.startsWith(u"STR"))
        return -1;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return -1;
    QStringView field = Trimmed_View(line.sliced(3, equals - 3));
    bool negative = false;
    if (!field.isEmpty() && (field[0] == u'+' || field[0] == u'-')) {
        negative = field[0] == u'-';
        field = field.sliced(1);
    }
    while (field.size() > 1 && field[0] == u'0')
        field = field.sliced(1);
    if (field.isEmpty() || field.size() > 9)
        return field.isEmpty() ? -1 : 1'000'000'000;
    qint64 value = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? (value == 0 ? 0 : -value - 1'000'000'000) : value;
}

QStringList Changed(const UI_Texts &before, const UI_Texts &after, QList<int> &indexes)
{
    QStringList texts;
    for (int i = 0; i < UI_Texts::Count; ++i) {
        if (before.Text(i) != after.Text(i)) {
            indexes << i;
            texts << after.Text(i);
        }
    }
    return texts;
}

} // namespace

void Fuzz_Language_File(const std::uint8_t *data, std::size_t size)
{
    static const UI_Texts english;
    const QByteArray bytes = Fuzz_Bytes(data, size);
    const QString text = Decode_Language_Text(bytes);

    UI_Texts whole = english;
    Apply_Language_Text(whole, text);
    FUZZ_REQUIRE(whole.Size() == UI_Texts::Count, "the table no longer has 2700 entries");

    UI_Texts from_file = english;
    FUZZ_REQUIRE(Apply_Language_File(from_file, Fuzz_Write_Scratch(QStringLiteral("x.lng"), bytes)),
                 "a written language file cannot be read");
    QList<int> differing;
    Changed(whole, from_file, differing);
    FUZZ_CHECK(differing.isEmpty(), "the file and its text give other tables");

    // Line by line: each line changes at most the one entry it names, and only when that index is
    // inside the table.
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype cr = lines[i].indexOf(u'\r');
        if (cr >= 0) {
            lines.insert(i + 1, lines[i].mid(cr + 1));
            lines[i].truncate(cr);
        }
    }
    if (lines.size() > 16)
        return;
    UI_Texts stepwise = english;
    for (const QString &line : lines) {
        const UI_Texts before = stepwise;
        Apply_Language_Text(stepwise, line);
        QList<int> indexes;
        Changed(before, stepwise, indexes);
        FUZZ_REQUIRE(indexes.size() <= 1, "one line changes entries " + std::to_string(indexes[0]) + " and " +
                                              std::to_string(indexes[1]) + ": " + line.toStdString());
        if (indexes.isEmpty())
            continue;
        const qint64 named = Named_Index(line);
        FUZZ_REQUIRE(named >= 0 && named < UI_Texts::Count,
                     "a line naming no index inside 0-2699 sets entry " + std::to_string(indexes[0]));
        FUZZ_CHECK(named == indexes[0], "a line sets another entry than it names");
    }
    QList<int> ignored;
    FUZZ_CHECK(Changed(whole, stepwise, ignored).isEmpty(), "the whole text and its lines give other tables");
}
