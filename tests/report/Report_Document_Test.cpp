// The report as data: what its cover says about the image last sent, and the changes since.
#include "report/Report_Document.h"

#include "image/Image_Compiler.h"
#include "language/UI_Texts.h"
#include "report/Report_Html.h"
#include "update/Sent_Image.h"

#include "Temp_Folder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

namespace {

// Copies the example project into the test's own folder, so a test can change a file without
// touching the examples. QFile::copy does not overwrite, so a second call on the same folder would
// fail its expectations.
QString Office(const Temp_Folder &folder)
{
    for (const char *name : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml", "ModbusTCPM_SetAccess.xml"})
        EXPECT_TRUE(QFile::copy(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1/") + QLatin1String(name),
                                folder.File(QLatin1String(name))));
    return folder.Path();
}

// Compiles the image straight from the folder's files, apart from the report, so that its hash can
// be checked against the one the cover prints. A compile error is recorded as a failure, but the
// function still returns whatever the compiler holds.
QByteArray Image_Of(const QString &folder)
{
    Image_Compiler compiler;
    EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder)), QString());
    return compiler.Image();
}

// Every paragraph and table cell of the report, in order.
QStringList Texts_Of(const Report::Document &document)
{
    QStringList out;
    for (const Report::Block &block : document.Blocks) {
        // get_if gives null for a block of another kind, so at most one of these four branches
        // adds text for a block.
        if (const auto *p = std::get_if<Report::Paragraph>(&block))
            out << p->Text;
        if (const auto *h = std::get_if<Report::Heading>(&block))
            out << h->Text;
        // Each cell becomes an entry of its own. The column titles are not taken.
        if (const auto *t = std::get_if<Report::Table>(&block))
            for (const QStringList &row : t->Rows)
                out << row;
        // Name and value are joined into one entry, which is why the hash below is looked up
        // together with its label.
        if (const auto *f = std::get_if<Report::Fields>(&block))
            for (const Report::Field &field : f->Items)
                out << field.Name + QStringLiteral(": ") + field.Value;
    }
    return out;
}

} // namespace

// The same folder is reported in three states: before anything was sent, right after its image was
// kept as sent, and after one file was edited. The order matters, because each state builds on the
// one before.
TEST(Report_Document, The_Cover_Tells_Whether_The_Image_Is_The_One_Last_Sent_And_Lists_The_Changes)
{
    Temp_Folder folder;
    const QString office = Office(folder);
    const UI_Texts texts;
    const QDateTime sent_at(QDate(2026, 3, 4), QTime(10, 30), Qt::UTC);

    QStringList lines = Texts_Of(Report::Build_Report(office, texts));
    // On a string list, contains compares whole entries, so a text that is only part of a longer
    // line does not count.
    EXPECT_TRUE(lines.contains(texts[Report::Text::Nothing_Sent]));
    EXPECT_FALSE(lines.contains(texts[Report::Text::Changes]));
    const QByteArray image = Image_Of(office);
    EXPECT_TRUE(
        lines.contains(QStringLiteral("SHA-256 of the image: ") +
                       QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex())));

    ASSERT_EQ(Keep_Sent_Image(office, image, QStringLiteral("127.0.0.1"), sent_at), QString());
    lines = Texts_Of(Report::Build_Report(office, texts));
    // Built with the local zone and the default locale, so the expected text follows the machine
    // the test runs on.
    const QString when = QLocale().toString(sent_at.toLocalTime(), QLocale::ShortFormat);
    EXPECT_TRUE(lines.contains(QStringLiteral("This image is the one last sent to 127.0.0.1 on %1.").arg(when)))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(texts[969].arg(QStringLiteral("127.0.0.1"), when)));

    // One poll time changed in the file: the cover and the changes say so.
    QFile modbus(folder.File(QStringLiteral("ModbusTCPM_SetAccess.xml")));
    ASSERT_TRUE(modbus.open(QIODevice::ReadOnly));
    QByteArray xml = modbus.readAll();
    modbus.close();
    const qsizetype at = xml.indexOf("PollTime=\"");
    // Without a match the index would be -1, and the insertion below would land at byte 9 of the
    // file.
    ASSERT_GE(at, 0);
    // The searched text is 10 characters long, so the digit goes in right after the opening quote:
    // a value of 500 would become 7500.
    xml.insert(at + 10, "7");
    ASSERT_TRUE(modbus.open(QIODevice::WriteOnly | QIODevice::Truncate));
    modbus.write(xml);
    // Closing flushes the buffered bytes, so the next report reads the changed file.
    modbus.close();
    lines = Texts_Of(Report::Build_Report(office, texts));
    EXPECT_TRUE(lines.contains(QStringLiteral("This image is not the one last sent to 127.0.0.1 on %1.").arg(when)));
    EXPECT_TRUE(lines.contains(texts[967].arg(QStringLiteral("127.0.0.1"), when)));
    // Only the start of the line is compared, so the test does not depend on how the old and new
    // values are written.
    const auto change = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
        return line.startsWith(QStringLiteral("Modbus read rule 1: Poll Time"));
    });
    EXPECT_NE(change, lines.end()) << lines.join(u'\n').toStdString();
}

TEST(Report_Document, Rows_The_Gateway_Does_Not_Take_Are_Left_Out_Unless_All_Are_Asked_For)
{
    Temp_Folder folder;
    const QString office = Office(folder);
    const UI_Texts texts;
    Report::Options all;
    all.All_Rows = true;
    // Gives the row count of the first table below the given level 1 heading. Deeper headings
    // leave the flag alone, while the next level 1 heading clears it. The result is -1 when there
    // is no such table, which no expected count can equal.
    const auto rows_under = [&](const Report::Document &document, int heading) {
        bool in = false;
        for (const Report::Block &block : document.Blocks) {
            if (const auto *h = std::get_if<Report::Heading>(&block); h && h->Level == 1)
                in = h->Text == texts[heading];
            if (const auto *t = std::get_if<Report::Table>(&block); t && in)
                return int(t->Rows.size());
        }
        return -1;
    };
    const Report::Document taken = Report::Build_Report(office, texts);
    const Report::Document every = Report::Build_Report(office, texts, all);
    // The example: 12 of 64 devices, 3 of 4 rules in each rule table, 6 functions.
    EXPECT_EQ(rows_under(taken, Report::Text::Devices), 12);
    EXPECT_EQ(rows_under(every, Report::Text::Devices), 64);
    EXPECT_EQ(rows_under(taken, Report::Text::SetAccess_Rules), 3);
    EXPECT_EQ(rows_under(every, Report::Text::SetAccess_Rules), 4);
    EXPECT_EQ(rows_under(taken, Report::Text::Functions), 6);
    EXPECT_EQ(rows_under(taken, Report::Text::Modbus_Read), 3);
    EXPECT_EQ(rows_under(every, Report::Text::Modbus_Read), 4);
}

TEST(Report_Html, Texts_From_The_Files_Are_Escaped)
{
    Report::Document document;
    document.Title = QStringLiteral("R & D");
    document.Blocks.push_back(Report::Heading{QStringLiteral("<script>x</script>"), 1});
    Report::Table table;
    table.Columns = {QStringLiteral("Mnemonic")};
    // One cell holds all the special cases: a quote, an apostrophe, a tag, an ampersand, a control
    // character and a CR LF pair. The space after \x01 ends the hex escape.
    table.Rows = {{QStringLiteral("a\"b' <i> & \x01 two\r\nlines")}};
    document.Blocks.push_back(table);
    const QByteArray html = Report::Html(document);
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains("<i>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;x&lt;/script&gt;"));
    // The apostrophe stays as it is, the control character becomes U+FFFD (EF BF BD in UTF-8), and
    // CR LF gives a single line break, not two.
    EXPECT_TRUE(html.contains("a&quot;b' &lt;i&gt; &amp; \xEF\xBF\xBD two<br/>lines"));
    EXPECT_TRUE(html.contains("<title>R &amp; D</title>"));
}
