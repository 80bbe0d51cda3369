// The XML loader: bytes and the same bytes in a file give the same outcome and message; a failure
// names the file and a line inside it; a loaded document written out loads again and writes the
// same bytes.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "common/Xml_File.h"
#include "platform/File_Save.h"

#include <QRegularExpression>

void Fuzz_Xml_File(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = Fuzz_Bytes(data, size);
    // Two loaders, so that the outcome and message of both ways can be held side by side.
    static Xml_File from_bytes;
    static Xml_File from_file;
    // The name given here equals that of the scratch file below; with another one the messages
    // could not be compared as they stand.
    const Xml_Outcome outcome = from_bytes.Load_Bytes(bytes, QStringLiteral("fuzz.xml"));
    const Xml_Outcome file_outcome = from_file.Load(Fuzz_Write_Scratch(QStringLiteral("fuzz.xml"), bytes));
    // Missing can only be meant for a file: bytes in memory are there even when there are none of
    // them.
    FUZZ_REQUIRE(outcome != Xml_Outcome::Missing, "bytes in memory are missing");
    FUZZ_CHECK(outcome == file_outcome, "the file and its bytes load otherwise");
    FUZZ_CHECK(from_bytes.Error() == from_file.Error(),
               "the file and its bytes fail otherwise: " + Fuzz_Text(from_bytes.Error()) + " / " +
                   Fuzz_Text(from_file.Error()));

    if (outcome == Xml_Outcome::Failed) {
        const QString &error = from_bytes.Error();
        FUZZ_CHECK(error.startsWith(QStringLiteral("fuzz.xml ")),
                   "the message does not name the file: " + Fuzz_Text(error));
        static const QRegularExpression where(QStringLiteral("\\(line (\\d+), column (\\d+)\\)$"));
        const QRegularExpressionMatch match = where.match(error);
        FUZZ_REQUIRE(match.hasMatch(), "the message gives no line and column: " + Fuzz_Text(error));
        const qint64 line = match.captured(1).toLongLong();
        // An upper bound, not an exact count: a carriage return and a line feed count separately,
        // so two lines parted by both give 3. The 1 added stands for the last line, which needs no
        // line end.
        const qint64 lines = bytes.count('\n') + bytes.count('\r') + 1;
        FUZZ_CHECK(line >= 1 && line <= lines && match.captured(2).toLongLong() >= 1,
                   "the line or column lies outside the file: " + Fuzz_Text(error));
        // A failed load leaves no document to write out, so the checks below do not apply.
        return;
    }
    FUZZ_CHECK(!from_bytes.First_Node().empty(), "a loaded document has no first node");
    const QByteArray written = Xml_To_Bytes(from_bytes.Document());
    static Xml_File again;
    FUZZ_REQUIRE(again.Load_Bytes(written, QStringLiteral("written.xml")) == Xml_Outcome::Loaded,
                 "a document written out does not load: " + Fuzz_Text(again.Error()));
    // The second writing is compared with the first and not with the input, whose spacing or
    // quotes may rightly differ from what the writer puts out.
    FUZZ_CHECK(Xml_To_Bytes(again.Document()) == written, "a document written, loaded and written again changes");
}
