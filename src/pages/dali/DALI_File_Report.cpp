/*
 * Turns the outcome of loading one page file into a yes or no for the reader, keeps a failure in
 * the report, and fills the report's file name into the shared messages.
 */
#include "pages/dali/DALI_File_Report.h"

#include "common/Page_Messages.h"
#include "common/Xml_File.h"

#include <QFileInfo>


QString Rows_Left_Out_Text(const DALI_File_Report &report, const UI_Texts &texts)
{
    return ::Rows_Left_Out_Text(texts, report.File_Name, report.Rows_Left_Out);
}

QString Not_Read_Whole_Question(const DALI_File_Report &report, const UI_Texts &texts)
{
    return ::Not_Read_Whole_Question(texts, report.File_Name);
}

bool Load_For_Report(Xml_File &xml, const QString &path, DALI_File_Report &report)
{
    // Set before the load, so the messages can name the file even when loading fails.
    report.File_Name = QFileInfo(path).fileName();
    switch (xml.Load(path)) {
    // No error is added, so Whole() stays true for a missing file.
    case Xml_Outcome::Missing:
        return false;
    case Xml_Outcome::Failed:
        report.Errors << xml.Error();
        return false;
    case Xml_Outcome::Loaded:
        break;
    }
    return true;
}
