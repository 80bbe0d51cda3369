/*
 * Loads one side of a diff, either by compiling a configuration folder in memory or by reading an
 * image file. For a folder it also gathers what the image cannot tell: the rows as the files hold
 * them, whether each is sent to the gateway, and the settings a switch keeps out of the image. The
 * compile comes first, because the second reading of the files does not look at their reports.
 */
#include "image/Diff_Sources.h"

#include "image/Image_Compiler.h"
#include "image/Image_Dump.h"

#include "common/Xml_File.h"
#include "config/DALI2_Access_File.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "config/Modbus_Rules_File.h"
#include "config/Par_Gen_File.h"
#include "config/Par_Gen_Vocabulary.h"
#include "platform/Utf8_Text.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Q(const std::string &text)
{
    return Utf8_Text(text);
}

// The rows stay in file order, with all their cells. Sent has to agree with what the compiler
// takes, since the comparison gives the k-th sent row the k-th record.
template <typename Row>
std::vector<Image_Diff::File_Row> File_Rows(const std::vector<Row> &rows, bool (*sent)(const Row &))
{
    std::vector<Image_Diff::File_Row> out;
    out.reserve(rows.size());
    for (const Row &row : rows) {
        Image_Diff::File_Row r;
        r.Cells.reserve(row.Cell.size());
        for (const Config::Text_Cell &cell : row.Cell)
            r.Cells.push_back(Q(cell.Text));
        r.Sent = sent(row);
        out.push_back(std::move(r));
    }
    return out;
}

// What the gateway does not get, read through the files' own readers once the compile has
// passed (so each file reads).
void Read_Files(const QString &folder, Image_Diff::File_Side &files)
{
    using namespace Config;
    Xml_File xml;
    const Image_Sources sources = Image_Sources::In_Folder(folder);

    Par_Gen_Data par;
    Read_Par_Gen(xml, sources.ParGen, par, Reading::For_Compile);
    const Par_Gen_Data shown = Par_Gen_Shown(par);
    // The switches are tested on the data as read, the values below are taken from the copy made
    // for showing.
    const auto on = [&](Par_Gen::Field field) {
        return par[field].Present && par[field].Text == Par_Gen_Words::On_Text;
    };
    files.Has_Par_Gen = true;
    // Set when the switch is off: the image then holds 255 in all four bytes, and the file's own
    // address would be lost to the diff.
    files.Has_Default_Gateway = !on(Par_Gen::EN_GAT);
    if (files.Has_Default_Gateway)
        files.Default_Gateway = Q(shown[Par_Gen::GAT1].Text) + u'.' + Q(shown[Par_Gen::GAT2].Text) + u'.' +
                                Q(shown[Par_Gen::GAT3].Text) + u'.' + Q(shown[Par_Gen::GAT4].Text);
    // The same for the switch-off time, which the image holds as 0 while its switch is off.
    files.Has_DALI_TimeOut = !on(Par_Gen::Switch_Off);
    if (files.Has_DALI_TimeOut)
        files.DALI_TimeOut = Q(shown[Par_Gen::DALI_TimeOut].Text);

    DALI2_Access_Data dali2;
    Read_DALI2_Access(xml, sources.DALI2_Access, dali2, Reading::For_Compile);
    // The same text the compiler tests before it gives a rule a record.
    files.SetAccess = File_Rows<SetAccess_Row>(dali2.Rules, [](const SetAccess_Row &row) {
        return row[SetAccess_Attribute::Enable].Present && row[SetAccess_Attribute::Enable].Text == DALI2::Enabled_Text;
    });
    // The compiler gives each function row a record, so there is no row that is not sent.
    files.Functions = File_Rows<Function_Row>(dali2.Functions, [](const Function_Row &) { return true; });
    files.Has_DALI2 = true;

    Modbus_Rules_Data modbus;
    Read_Modbus_Rules(sources.ModbusTCPM_SetAccess, modbus, xml);
    files.Modbus_Read =
        File_Rows<Modbus_Row>(modbus.Read, [](const Modbus_Row &row) { return Modbus_Rule_Taken(row); });
    files.Modbus_Write =
        File_Rows<Modbus_Row>(modbus.Write, [](const Modbus_Row &row) { return Modbus_Rule_Taken(row); });
    files.Has_Modbus = true;
}

} // namespace

QString Load_Diff_Side(const QString &path, Image_Diff::Side &side)
{
    // Clears what an earlier load left, so that after a failure no old image or file rows remain
    // in the side.
    side = {};
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir()) {
        Image_Compiler compiler;
        const QString error = compiler.Compile_Image(Image_Sources::In_Folder(QFileInfo(path).canonicalFilePath()));
        if (!error.isEmpty())
            return error;
        side.Image = compiler.Image();
        side.Is_Folder = true;
        Read_Files(QFileInfo(path).canonicalFilePath(), side.Files);
        return {};
    }
    const QString reason = Read_Image_File(path, side.Image);
    if (!reason.isEmpty())
        return QStringLiteral("%1 cannot be read: %2").arg(shown, reason);
    return {};
}
