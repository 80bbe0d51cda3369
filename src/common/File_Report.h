#pragma once

#include "common/Xml_File.h"

#include <QList>
#include <QString>

// What reading one configuration file found besides its data. Every reader of the four files
// gives this one type; the pages show it through the modal page base (Show_File_Reports), the
// compiler stops on its errors, and the check of a whole configuration lists every finding.
struct File_Finding
{
    enum class Kind {
        Not_Read,          // the file is there but is no XML the reader can take (Xml_File::Error)
        Not_Utf8,          // bytes that are not valid UTF-8
        Root_Not_First,    // the root is not the document's first node
        Section_Missing,   // a root or section element the file must have
        Value_Missing,     // a required attribute or element of a row
        Unknown_Attribute, // an attribute the file does not define: lost on rewrite
        Unknown_Element,   // an element the file does not define: lost on rewrite
        Comment,           // a comment or processing instruction other than the version comment
        Rows_Beyond,       // rows beyond the table's last row
        Reads_Otherwise,   // legal, but means something other than it looks (case, blanks, ...)
    };

    Kind What = Kind::Not_Read;
    int Line = 0;   // from 1; 0 when the file as a whole is meant
    QString Table;  // the section or table, empty for the file as a whole
    int Row = 0;    // table row from 1, 0 for none
    QString Column; // the attribute or element name, empty for none
    QString Text;   // the message, filled in, in the active language where a text exists
};

struct File_Report
{
    QString File_Name; // without folders, as messages show it
    Xml_Outcome Outcome = Xml_Outcome::Missing;
    QList<File_Finding> Findings;

    // True when nothing of the file would be lost or changed by writing back what was read:
    // no finding but Reads_Otherwise.
    bool Whole() const
    {
        for (const File_Finding &finding : Findings)
            if (finding.What != File_Finding::Kind::Reads_Otherwise)
                return false;
        return true;
    }
    bool Has(File_Finding::Kind kind) const
    {
        for (const File_Finding &finding : Findings)
            if (finding.What == kind)
                return true;
        return false;
    }
};
