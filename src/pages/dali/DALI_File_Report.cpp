#include "pages/dali/DALI_File_Report.h"

#include "common/Page_Messages.h"


QString Rows_Left_Out_Text(const DALI_File_Report &report, const UI_Texts &texts)
{
    return ::Rows_Left_Out_Text(texts, report.File_Name, report.Rows_Left_Out);
}

QString Not_Read_Whole_Question(const DALI_File_Report &report, const UI_Texts &texts)
{
    return ::Not_Read_Whole_Question(texts, report.File_Name);
}
