// CSV: whatever the reader takes, the writer writes back to bytes the reader reads the same, with
// any separator; the reader refuses exactly the bytes that are not UTF-8 or hold a zero byte.
#include "Fuzz_Check.h"
#include "Fuzz_Targets.h"

#include "common/Csv.h"

#include <string_view>

void Fuzz_Csv(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const Csv_Read_Result read = Read_Csv(bytes);
    const QByteArray raw = Fuzz_Bytes(data, size);
    const bool utf8 = raw.isValidUtf8() && !raw.contains('\0');
    FUZZ_CHECK(utf8 == (First_Non_Utf8(bytes) == std::string_view::npos), "the UTF-8 check disagrees with Qt's");
    if (read.Failed) {
        FUZZ_CHECK(read.Error.What != Csv_Read_Error::Kind::Not_Utf8 || !utf8, "valid UTF-8 refused");
        FUZZ_CHECK(read.Error.Line >= 1 && read.Error.Column >= 1, "a refusal names no place");
        return;
    }
    FUZZ_CHECK(utf8, "bytes that are not UTF-8 read");
    FUZZ_REQUIRE(read.Records.size() == read.Record_Lines.size(), "a record without its line");
    for (std::size_t i = 1; i < read.Record_Lines.size(); ++i)
        FUZZ_CHECK(read.Record_Lines[i] > read.Record_Lines[i - 1], "record lines do not grow");
    for (const Csv_Record &record : read.Records)
        FUZZ_CHECK(!record.empty(), "a record without a field");

    // A header of several fields names its separator; one of a single field names none (a file of
    // such a header reads back the same when told the separator it was written with).
    const bool named = !read.Records.empty() && read.Records.front().size() > 1;
    for (const char separator : {read.Separator, ',', ';'}) {
        const std::string written = Write_Csv(read.Records, separator);
        const Csv_Read_Result again = Read_Csv(written, named ? 0 : separator);
        FUZZ_REQUIRE(!again.Failed, "the reader refuses what the writer wrote");
        FUZZ_CHECK(again.Records == read.Records,
                   std::string("the records differ after writing them with '") + separator + "'");
        FUZZ_CHECK(again.Separator == separator || !named, "the header of a written file names another separator");
        FUZZ_CHECK(Write_Csv(again.Records, separator) == written, "writing twice gives other bytes");
    }
}
