#pragma once

#include "common/Par_Gen_Names.h"
#include "common/Xml_File.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

// The 21 communication settings as the page and ParGen.xml hold them: every value is a text,
// kept exactly as typed; a check box holds "1" (checked) or "0".
struct Par_Gen_Values
{
    std::array<QString, Par_Gen::Field_Count> Value;

    // Every value at its default.
    static Par_Gen_Values Defaults();

    QString &operator[](Par_Gen::Field field) { return Value[field]; }
    const QString &operator[](Par_Gen::Field field) const { return Value[field]; }

    // Only the exact text "1" is checked.
    bool Checked(Par_Gen::Field field) const { return Value[field] == QLatin1String("1"); }
    void Set_Checked(Par_Gen::Field field, bool checked);

    bool operator==(const Par_Gen_Values &) const = default;
};

// True for the five check-box values, false for the sixteen texts.
bool Is_Check_Box(Par_Gen::Field field);
// The default of one value: the page shows it when the file or the element is missing.
QString Par_Gen_Default(Par_Gen::Field field);

// What loading ParGen.xml gave: the values (defaults where the file or an element is missing,
// all defaults when the file could not be read), how the load went, and why it failed.
struct Par_Gen_Read
{
    Par_Gen_Values Values;
    Xml_Outcome Outcome = Xml_Outcome::Missing;
    QString Error; // Xml_File::Error() of a failed load

    // False when a file was there but could not be read: saving would replace what it held.
    bool Whole() const { return Outcome != Xml_Outcome::Failed; }
};

// Loads the file into xml, takes the document's first node as the root and looks every value
// up by name on its own.
Par_Gen_Read Read_Par_Gen(Xml_File &xml, const QString &path);
// The values under root, each looked up by name; a missing element gives its default.
Par_Gen_Values Par_Gen_From(const pugi::xml_node &root);

// The document as the page writes it: the root Par_Gen with the 21 elements in their order,
// then the version comment after the root.
void Fill_Par_Gen_Document(pugi::xml_document &doc, const Par_Gen_Values &values);
// The file's bytes: no declaration, no indentation.
QByteArray Par_Gen_Bytes(const Par_Gen_Values &values);
// Writes the whole file atomically; an empty text on success, else the reason (the old file is
// then untouched).
QString Save_Par_Gen(const QString &path, const Par_Gen_Values &values);
