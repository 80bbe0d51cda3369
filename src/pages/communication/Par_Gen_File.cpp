/*
 * Turns the communication settings into an XML document and back. Reading looks each element up by
 * name and puts a default where one is missing; writing builds a new document from the values,
 * either as bytes or as a file. The Field number indexes the values, the defaults and the element
 * names alike, so all three must keep the same order.
 */
#include "pages/communication/Par_Gen_File.h"

#include "platform/File_Save.h"

#include <pugixml.hpp>

using namespace Par_Gen;

namespace {

// The defaults in field order; check boxes start unchecked.
constexpr const char16_t *Defaults_Table[Field_Count] = {
    u"192", u"168", u"0",    u"5",    // IP address
    u"255", u"255", u"255", u"0",     // subnet mask
    u"192", u"168", u"0",    u"1",    // default gateway
    u"0",                             // EN_GAT
    u"1000",                          // TimeOut
    u"100",                           // Cyclic
    u"0",                             // DALI_MAP
    u"10001",                         // DALI_CONSOLE_PORT
    u"0",                             // DALI_SWITCH_OFF
    u"0",                             // DALI_TIMEOUT
    u"0",                             // DALI_DISABLE_SCAN
    u"0",                             // DALI_ENABLE_DALI_2
};

} // namespace

bool Is_Check_Box(Field field)
{
    switch (field) {
    case EN_GAT:
    case DALI_MAP:
    case Switch_Off:
    case Disable_Scan:
    case Enable_DALI_2:
        return true;
    default:
        return false;
    }
}

QString Par_Gen_Default(Field field)
{
    return QString::fromUtf16(Defaults_Table[field]);
}

Par_Gen_Values Par_Gen_Values::Defaults()
{
    Par_Gen_Values values;
    for (int i = 0; i < Field_Count; ++i)
        values.Value[i] = Par_Gen_Default(Field(i));
    return values;
}

// Par_Gen_From also sets boxes through here, so a text such as "true" in the file becomes "0" and
// is saved back that way.
void Par_Gen_Values::Set_Checked(Field field, bool checked)
{
    Value[field] = checked ? QStringLiteral("1") : QStringLiteral("0");
}

Par_Gen_Values Par_Gen_From(const pugi::xml_node &root)
{
    Par_Gen_Values values;
    for (int i = 0; i < Field_Count; ++i) {
        const Field field = Field(i);
        const pugi::xml_node element = root.child(Element_Names[i]);
        if (!element) {
            values.Value[i] = Par_Gen_Default(field);
        } else if (Is_Check_Box(field)) {
            // Any text but "1" leaves the box unchecked, as the compiler reads it.
            values.Set_Checked(field, Xml_Text(element) == QLatin1String("1"));
        } else {
            values.Value[i] = Xml_Text(element);
        }
    }
    return values;
}

Par_Gen_Read Read_Par_Gen(Xml_File &xml, const QString &path)
{
    Par_Gen_Read read;
    // A missing and an unreadable file both lead to the defaults; only Outcome tells them apart,
    // so callers must look at Whole before saving.
    read.Outcome = xml.Load(path);
    if (read.Outcome == Xml_Outcome::Loaded) {
        read.Values = Par_Gen_From(xml.First_Node());
    } else {
        read.Values = Par_Gen_Values::Defaults();
        read.Error = xml.Error();
    }
    return read;
}

void Fill_Par_Gen_Document(pugi::xml_document &doc, const Par_Gen_Values &values)
{
    // Empties a document that was used before, which would otherwise end up with two roots.
    doc.reset();
    pugi::xml_node root = doc.append_child(Root_Name);
    doc.append_child(pugi::node_comment).set_value(Version_Comment);
    for (int i = 0; i < Field_Count; ++i) {
        // Keeps the UTF-8 bytes alive while constData points into them; pugixml makes its own copy
        // in set.
        const QByteArray text = values.Value[i].toUtf8();
        root.append_child(Element_Names[i]).text().set(text.constData());
    }
}

QByteArray Par_Gen_Bytes(const Par_Gen_Values &values)
{
    pugi::xml_document doc;
    Fill_Par_Gen_Document(doc, values);
    return Xml_To_Bytes(doc);
}

QString Save_Par_Gen(const QString &path, const Par_Gen_Values &values)
{
    pugi::xml_document doc;
    Fill_Par_Gen_Document(doc, values);
    return Save_Xml_Atomic(path, doc);
}
