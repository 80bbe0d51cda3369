// tessera-cli report: the handover report of a configuration as PDF and as HTML, read back with
// poppler's pdftotext and an XML reader.
#include "Maximal_Configuration.h"
#include "Temp_Folder.h"

#include "image/Image_Compiler.h"

#include <gtest/gtest.h>

#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Makes reports with the command-line program and reads them back with tools that share no code
// with it. Run_Program starts each child process, whether tessera-cli or a poppler tool, and
// Report adds the subcommand. Maximal_Folder writes the largest configuration and keeps the texts
// it put in, so that a test can look for them in the output of Pdf_Text or Read_Html. A test first
// builds its folder, then makes the report and checks its exit code, and only then reads the file.
struct Run_Result
{
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
};

Run_Result Run_Program(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    Run_Result result;
    // A program that is not installed ends up here too, since it never starts. Exit then stays -1
    // and both outputs are empty.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.Exit = process.exitCode();
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

Run_Result Report(const QStringList &args)
{
    return Run_Program(QStringLiteral(TESSERA_CLI), QStringList{QStringLiteral("report")} + args);
}

// The PDF's text in the order it was drawn: a wrapped cell's lines stay together.
QString Pdf_Text(const QString &pdf, const QStringList &extra = {})
{
    // The extra options go before the file name, for example -f 3 -l 3 for page 3 alone. The final
    // "-" sends the text to standard output, so no second file is written.
    const Run_Result r =
        Run_Program(QStringLiteral("pdftotext"), extra + QStringList{QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.Exit, 0) << "pdftotext (poppler-utils, installed by scripts/setup) did not run: "
                         << r.Err.toStdString();
    return QString::fromUtf8(r.Out);
}

// A long value such as the digest is wrapped inside its cell, so line breaks fall in the middle of
// it. With the white space removed it can be found again, provided the text searched for is
// treated the same way: "Plant <A> & B" becomes "Plant<A>&B".
QString Without_Blanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

const char Par_Gen_File[] =
    "<Par_Gen><Modbus_TCP_Master_IP1>10</Modbus_TCP_Master_IP1><Modbus_TCP_Master_IP2>20</Modbus_TCP_Master_IP2>"
    "<Modbus_TCP_Master_IP3>30</Modbus_TCP_Master_IP3><Modbus_TCP_Master_IP4>40</Modbus_TCP_Master_IP4></Par_Gen>";

// The largest configuration, every mnemonic its own, some with markup in them.
struct Maximal_Folder
{
    Temp_Folder Folder;
    // Filled by its own constructor; only the mnemonics are changed here before it is written to
    // Path.
    Maximal_Configuration Data;
    // The exact texts written to the cells, in table order: set access rules, functions, read
    // rules, write rules.
    QStringList Mnemonics;
    // The configuration lies one level below Folder. Tests put their reports into Folder itself,
    // so a report never becomes part of the configuration it describes.
    QString Path;

    Maximal_Folder()
    {
        // The name holds characters that HTML has to escape, and the report shows this name. Such
        // a folder can be made on Linux but not on Windows, which forbids < and > in file names.
        Path = Folder.Path() + QStringLiteral("/Plant <A> & B");
        QDir().mkpath(Path);
        using Config::Text_Cell;
        // Writes a text into the cell and records the same text, so the two cannot differ. The
        // prefix names the table and n the row, which keeps each text unique: row 5 of the read
        // rules starts with "MR&amp;5 ".
        const auto mark = [this](Text_Cell &cell, const QString &prefix, std::size_t n) {
            const QString text = prefix + QString::number(n) + QStringLiteral(" ") +
                                 QString::fromStdString(Maximal_Configuration::Free_Text(n));
            cell = Text_Cell(text.toStdString());
            Mnemonics << text;
        };
        for (std::size_t r = 0; r < Data.DALI2.Rules.size(); ++r)
            mark(Data.DALI2.Rules[r][Config::SetAccess_Attribute::Mnemonic], QStringLiteral("SA"), r);
        for (std::size_t r = 0; r < Data.DALI2.Functions.size(); ++r)
            mark(Data.DALI2.Functions[r][Config::Function_Attribute::Mnemonic], QStringLiteral("FN<b>"), r);
        // The prefix holds the five characters &amp; as plain text. A report that did not escape
        // them would show a bare & after MR, and the search for the mnemonic would fail.
        for (std::size_t r = 0; r < Data.Modbus.Read.size(); ++r)
            mark(Data.Modbus.Read[r][Config::Modbus_Attribute::Mnemonic], QStringLiteral("MR&amp;"), r);
        for (std::size_t r = 0; r < Data.Modbus.Write.size(); ++r)
            mark(Data.Modbus.Write[r][Config::Modbus_Attribute::Mnemonic], QStringLiteral("MW"), r);
        // Has to come after the marking, or the files would hold the texts the configuration
        // started with.
        EXPECT_TRUE(Data.Write(Path));
        // Opening for writing empties the file, so this content replaces any ParGen.xml that
        // Data.Write made. The file is closed when the constructor ends, before a report can read
        // the folder.
        QFile par(Path + QStringLiteral("/ParGen.xml"));
        EXPECT_TRUE(par.open(QIODevice::WriteOnly));
        par.write(Par_Gen_File);
    }

    // Compiles the same folder inside the test and hashes the image with SHA-256, giving 64
    // lower-case hex digits. The digest printed in the report must equal this one, which ties the
    // report to the image that would really be made.
    QString Digest() const
    {
        Image_Compiler compiler;
        // An empty string means success; otherwise it is the reason, which the failed comparison
        // prints.
        EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(Path)), QString());
        return QString::fromLatin1(QCryptographicHash::hash(compiler.Image(), QCryptographicHash::Sha256).toHex());
    }
};

// Each table's body rows, by the section heading above the table.
struct Html_Facts
{
    bool Parsed = false;
    QString Error;
    // Looked up with value(), which gives 0 for a heading that does not occur, so a missing
    // section fails as a wrong count.
    QMap<QString, int> Rows_Under; // h2 text -> rows of its first table
    QStringList Outside;           // attributes or elements that reach outside the file
    QString Text;                  // every text, joined
};

// Reads the page as XML, so a tag left open or a bare & is an error and not something to be
// repaired as a browser would. Rows are counted under the last finished h2, and only in the first
// table body there that has rows; further tables below the same heading are passed over.
Html_Facts Read_Html(const QByteArray &html)
{
    Html_Facts facts;
    QXmlStreamReader xml(html);
    QString heading;
    QString reading_heading;
    bool in_heading = false;
    bool counted = false;
    int depth_body = 0;
    // The loop also ends at the first parse error. What was gathered so far is still returned, so
    // Parsed has to be checked before the other facts are used.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            // These elements can load or run something from elsewhere; a report that is one
            // self-contained file has no need of them.
            if (name == QLatin1String("script") || name == QLatin1String("link") || name == QLatin1String("img") ||
                name == QLatin1String("iframe") || name == QLatin1String("object") || name == QLatin1String("use"))
                facts.Outside << name;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                const QString attr = attribute.name().toString();
                // name() leaves out the namespace prefix, so xlink:href inside a drawing is caught
                // as href. The "on" test catches event handlers such as onclick.
                if (attr == QLatin1String("href") || attr == QLatin1String("src") ||
                    attr.startsWith(QLatin1String("on")))
                    facts.Outside << attr;
                if (attribute.value().contains(QLatin1String("url(")) ||
                    attribute.value().contains(QLatin1String("@import")))
                    facts.Outside << attribute.value().toString();
            }
            if (name == QLatin1String("h2")) {
                in_heading = true;
                reading_heading.clear();
            } else if (name == QLatin1String("tbody")) {
                // Works as a flag and not as a depth. Rows of a table head lie outside tbody and
                // so are not counted.
                depth_body = 1;
            } else if (name == QLatin1String("tr") && depth_body && !counted) {
                facts.Rows_Under[heading] += 1;
            }
        } else if (xml.isEndElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("h2")) {
                in_heading = false;
                // Only taken over at the closing tag, when the heading's text is complete.
                // Clearing counted lets the first table below the new heading be counted.
                heading = reading_heading;
                counted = false;
            } else if (name == QLatin1String("tbody")) {
                depth_body = 0;
                // Turns true only if this body had rows. After an empty body the next table under
                // the same heading is still counted.
                counted = facts.Rows_Under.contains(heading);
            }
        } else if (xml.isCharacters()) {
            // The reader may deliver one text in several pieces, so the heading is put together
            // and not assigned.
            if (in_heading)
                reading_heading += xml.text();
            // The line break keeps the texts of neighbouring cells from running together into a
            // match that is not on the page.
            facts.Text += xml.text() + u'\n';
        }
    }
    facts.Parsed = !xml.hasError();
    facts.Error = xml.errorString();
    return facts;
}

} // namespace

TEST(Report_Cli, The_Pdf_Of_The_Largest_Configuration_Holds_Every_Mnemonic_The_Address_And_The_Digest)
{
    Maximal_Folder max;
    const QString pdf = max.Folder.File(QStringLiteral("report.pdf"));
    const Run_Result r = Report({max.Path, QStringLiteral("-o"), pdf, QStringLiteral("--all")});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    const QString text = Without_Blanks(Pdf_Text(pdf));
    EXPECT_TRUE(text.contains(QStringLiteral("10.20.30.40")));
    EXPECT_TRUE(text.contains(max.Digest())) << max.Digest().toStdString();
    EXPECT_TRUE(text.contains(Without_Blanks(QStringLiteral("Plant <A> & B"))));
    int missing = 0;
    // Only the first four missing texts are named, but the count goes on: with ten missing there
    // are four messages, and the check below reports 10.
    for (const QString &mnemonic : max.Mnemonics)
        if (!text.contains(Without_Blanks(mnemonic)) && ++missing < 5)
            ADD_FAILURE() << "missing: " << mnemonic.toStdString();
    EXPECT_EQ(missing, 0);
    // The limit is 2 MiB, 2097152 bytes, for the report of the largest configuration.
    EXPECT_LT(QFileInfo(pdf).size(), 2 * 1024 * 1024);
}

TEST(Report_Cli, No_Word_Of_The_Pdf_Passes_The_Right_Margin_And_Long_Tables_Repeat_Their_Titles)
{
    Maximal_Folder max;
    const QString pdf = max.Folder.File(QStringLiteral("report.pdf"));
    ASSERT_EQ(Report({max.Path, QStringLiteral("-o"), pdf, QStringLiteral("--all")}).Exit, 0);
    // Every word's box against its page's width, less the 15 mm margin.
    const Run_Result boxes =
        Run_Program(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_EQ(boxes.Exit, 0);
    // A text wider than its cell would run into the next cell's: no two words of a page overlap.
    QXmlStreamReader xml(boxes.Out);
    double page_width = 0;
    int words = 0;
    int overlaps = 0;
    std::vector<QRectF> on_page;
    // Compares each pair of words on one page and then clears the list for the next page. Words on
    // different pages share coordinates, so mixing them would give false overlaps.
    const auto check_page = [&] {
        for (std::size_t a = 0; a < on_page.size(); ++a)
            for (std::size_t b = a + 1; b < on_page.size(); ++b) {
                const QRectF both = on_page[a].intersected(on_page[b]);
                // Boxes that merely touch, or whose edges differ by rounding, are let through: an
                // overlap counts only if it is wider than 0.5 and higher than 1.5 points.
                if (both.width() > 0.5 && both.height() > 1.5)
                    ++overlaps;
            }
        on_page.clear();
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            // The start of a page is the moment the words of the page before it are complete. At
            // the first page the list is empty and nothing is compared.
            check_page();
            page_width = xml.attributes().value(QLatin1String("width")).toDouble();
        }
        if (xml.name() == QLatin1String("word")) {
            ++words;
            const auto at = [&xml](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
            on_page.push_back(QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax"))));
            // Coordinates are in points, 72 to the inch, so 15 mm are 15 / 25.4 * 72 = 42.52. On a
            // page 595 points wide a word may reach 595 - 42.52 + 0.5 = 552.98. The word's text is
            // read only when the check fails, because reading it moves the reader on, past the
            // attributes.
            EXPECT_LE(at("xMax"), page_width - 15 / 25.4 * 72 + 0.5) << xml.readElementText().toStdString();
        }
    }
    // No page element follows the last page, so its words have to be checked here.
    check_page();
    // Without this, an output with no words at all would pass both the margin and the overlap
    // check.
    EXPECT_GT(words, 10000);
    EXPECT_EQ(overlaps, 0);

    // Each page of the 512 read rules carries the table's titles.
    const Run_Result info = Run_Program(QStringLiteral("pdfinfo"), {pdf});
    // If pdfinfo did not run, nothing matches and the number is 0, which the next line catches.
    const int pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.Out)).captured(1).toInt();
    ASSERT_GT(pages, 10);
    int read_pages = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString page =
            Pdf_Text(pdf, {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"), QString::number(p)});
        // The prefix belongs to the read rules, and the register type narrows it to pages that
        // show their rows. Pages of other tables are skipped, as their titles differ.
        if (!page.contains(QStringLiteral("MR&amp;")) || !page.contains(QStringLiteral("Holding Register")))
            continue;
        ++read_pages;
        EXPECT_TRUE(page.contains(QStringLiteral("Slave IP Address")) && page.contains(QStringLiteral("Poll Time")))
            << p;
    }
    // With a single such page the test would say nothing about titles being repeated.
    EXPECT_GT(read_pages, 1);
}

TEST(Report_Cli, The_Html_Parses_Reaches_Nothing_Outside_And_Its_Tables_Hold_Every_Row)
{
    Maximal_Folder max;
    const QString html_file = max.Folder.File(QStringLiteral("report.html"));
    // The second pass writes to the same file as the first, so the report with the rows taken is
    // replaced by the full one.
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "--all" : "rows taken");
        QStringList args{max.Path, QStringLiteral("-o"), html_file};
        if (all)
            args << QStringLiteral("--all");
        ASSERT_EQ(Report(args).Exit, 0);
        QFile file(html_file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        const Html_Facts facts = Read_Html(html);
        ASSERT_TRUE(facts.Parsed) << facts.Error.toStdString();
        EXPECT_TRUE(facts.Outside.isEmpty()) << facts.Outside.join(u' ').toStdString();
        // The drawing has to be inside the page itself, which fits with finding no img or object
        // element.
        EXPECT_TRUE(html.contains("<svg"));
        // Taken: the fixture disables every 7th set access rule, every 9th read rule and every
        // odd device.
        EXPECT_EQ(facts.Rows_Under.value(QStringLiteral("DALI Devices")), all ? 64 : 32);
        // Disabled are rows 0, 7, 14 up to 252, counted from 0, which makes 37 of 256 and leaves
        // 219.
        EXPECT_EQ(facts.Rows_Under.value(QStringLiteral("DALI-2 Set Access Rules")), all ? 256 : 256 - 37);
        // No function is disabled, so both forms of the report show the same 250.
        EXPECT_EQ(facts.Rows_Under.value(QStringLiteral("DALI-2 Functions")), 250);
        // Rows 0, 9 up to 504 are disabled, 57 of 512, which leaves 455. The write rules below
        // come to the same number.
        EXPECT_EQ(facts.Rows_Under.value(QStringLiteral("Modbus Read Rules")), all ? 512 : 512 - 57);
        EXPECT_EQ(facts.Rows_Under.value(QStringLiteral("Modbus Write Rules")), all ? 512 : 512 - 57);
        // Texts from the files read back as typed.
        for (const QString &mnemonic : max.Mnemonics) {
            // The shorter report leaves out the disabled rows, so only the one made with --all can
            // hold each mnemonic.
            if (!all)
                break;
            // A mnemonic may contain line breaks and outer blanks, which need not come through
            // unchanged, so only its first line is searched for.
            if (!facts.Text.contains(
                    mnemonic.trimmed().split(QRegularExpression(QStringLiteral("[\\r\\n]"))).first())) {
                ADD_FAILURE() << "missing: " << mnemonic.toStdString();
                break;
            }
        }
        // The reader undoes the escaping once. A name escaped twice would read "&lt;A&gt;" here,
        // and one not escaped at all would have stopped the parser.
        EXPECT_TRUE(facts.Text.contains(QStringLiteral("Plant <A> & B")));
    }
}

TEST(Report_Cli, A_Configuration_That_Does_Not_Compile_Gets_A_Report_That_Says_Why)
{
    Temp_Folder folder;
    // The file breaks off inside a closing tag, so it does not parse and no image can be made. The
    // rule file beside it is well formed, which lets the test see that its row is still shown.
    folder.Write(QStringLiteral("Broken/ParGen.xml"), "<Par_Gen><Modbus_TCP_Master_IP1>10</Modbus_TCP_Master");
    folder.Write(QStringLiteral("Broken/ModbusTCPM_SetAccess.xml"),
                 "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row Enable=\"Y\" IP_Address=\"127.0.0.1\" "
                 "Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"100\" "
                 "MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" Mnemonic=\"Boiler flow\"/></Modbus_Read>"
                 "</PROFINET_Master_to_Modbus_TCP_Master>");
    const QString broken = folder.File(QStringLiteral("Broken"));
    const QString pdf = folder.File(QStringLiteral("r.pdf"));
    const QString html = folder.File(QStringLiteral("r.html"));
    // A configuration that cannot be compiled is something to report, not a failure of the
    // command, so the exit code stays 0.
    ASSERT_EQ(Report({broken, QStringLiteral("-o"), pdf}).Exit, 0);
    ASSERT_EQ(Report({broken, QStringLiteral("-o"), html}).Exit, 0);
    const QString text = Pdf_Text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("The image could not be made: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("ParGen.xml")));
    // Without an image there is no digest, so its label must not appear either.
    EXPECT_FALSE(text.contains(QStringLiteral("SHA-256")));
    // The tables show what the files hold, and the check lists the stop.
    EXPECT_TRUE(text.contains(QStringLiteral("Boiler flow")));
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Html_Facts facts = Read_Html(file.readAll());
    ASSERT_TRUE(facts.Parsed);
    EXPECT_TRUE(facts.Text.contains(QStringLiteral("The image could not be made: ")));
    EXPECT_GE(facts.Rows_Under.value(QStringLiteral("Check Configuration")), 1);
    EXPECT_EQ(facts.Rows_Under.value(QStringLiteral("Modbus Read Rules")), 1);
}

TEST(Report_Cli, German_From_A_Language_File_And_The_Letter_Page_Size)
{
    Temp_Folder folder;
    const QString pdf = folder.File(QStringLiteral("Bericht.pdf"));
    const Run_Result r = Report({QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1"), QStringLiteral("-o"), pdf,
                                 QStringLiteral("--language"), QStringLiteral(TESSERA_LANGUAGE_SOURCES "/Deutsch.lng"),
                                 QStringLiteral("--page-size"), QStringLiteral("Letter")});
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    const QString text = Pdf_Text(pdf);
    // The words cover the title, a section, a table and the page footer's numbering. They go
    // through fromUtf8 because of the ä.
    for (const char *german : {"Konfigurationsbericht", "Kommunikationseinstellungen", "DALI-Geräte", "Seite 1 von"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(german))) << german;
    // Shows that the title was replaced and does not stand beside its translation.
    EXPECT_FALSE(text.contains(QStringLiteral("Configuration Report")));
    const Run_Result info = Run_Program(QStringLiteral("pdfinfo"), {pdf});
    // Letter is 8.5 by 11 inches, at 72 points to the inch 612 by 792.
    EXPECT_TRUE(info.Out.contains("612 x 792 pts (letter)")) << info.Out.toStdString();
}

TEST(Report_Cli, Usage_Errors_Exit_2_And_What_Cannot_Be_Done_Exits_1_Leaving_Nothing)
{
    Temp_Folder folder;
    const QString example = QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1");
    const QString out = folder.File(QStringLiteral("r.pdf"));
    struct Case
    {
        QStringList Args;
        int Exit;
    };
    // Exit 2 is for arguments that are wrong in themselves: no output file, -o without a value, an
    // ending that is neither PDF nor HTML, an unsupported page size, an option given twice, and an
    // unknown one. Exit 1 is for arguments in good form that cannot be carried out: a folder that
    // does not exist or a language that cannot be loaded.
    const Case cases[] = {
        {{example}, 2},
        {{example, QStringLiteral("-o")}, 2},
        {{example, QStringLiteral("-o"), folder.File(QStringLiteral("r.txt"))}, 2},
        {{example, QStringLiteral("-o"), out, QStringLiteral("--page-size"), QStringLiteral("A5")}, 2},
        {{example, QStringLiteral("-o"), out, QStringLiteral("--all"), QStringLiteral("--all")}, 2},
        {{example, QStringLiteral("-o"), out, QStringLiteral("--unknown")}, 2},
        {{folder.File(QStringLiteral("none")), QStringLiteral("-o"), out}, 1},
        {{example, QStringLiteral("-o"), out, QStringLiteral("--language"), QStringLiteral("Klingon")}, 1},
        {{example, QStringLiteral("-o"), out, QStringLiteral("--language"), QStringLiteral("../Deutsch")}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Args.join(u' ').toStdString());
        EXPECT_EQ(Report(c.Args).Exit, c.Exit);
    }
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // noticed.
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A target whose folder is a file: the system's reason, and no temporary file left.
    folder.Write(QStringLiteral("plain"), "x");
    // "plain" is a file, so a path that goes through it cannot be created, and the message
    // expected is the system's own text for that.
    const Run_Result r = Report({example, QStringLiteral("-o"), folder.File(QStringLiteral("plain/r.html"))});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_TRUE(r.Err.contains("Not a directory")) << r.Err.toStdString();
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plain")});

    // A report written over an older one replaces it whole.
    folder.Write(QStringLiteral("r.html"), "old");
    // The older file holds only "old", so a report appended to it, or one that was never written,
    // would not begin with the document type.
    ASSERT_EQ(Report({example, QStringLiteral("-o"), folder.File(QStringLiteral("r.html"))}).Exit, 0);
    EXPECT_TRUE(folder.Read(QStringLiteral("r.html")).startsWith("<!DOCTYPE html>"));
}
