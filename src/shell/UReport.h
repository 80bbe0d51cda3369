#pragma once

#include "report/Report_Document.h"

#include <QDialog>
#include <QPrinter>

class Message_Boxes;
class QPrintPreviewWidget;
class QPushButton;
class UI_Texts;

// "Report…": the handover report of the active configuration in a print preview, printed through
// the system's print dialog or saved as PDF or HTML.
class TFReport : public QDialog
{
    Q_OBJECT
public:
    // Asks where to save; tests answer without a file dialog.
    using Save_Name_Asker = std::function<QString(const QString &caption, const QString &filter)>;

    TFReport(const UI_Texts &texts, Message_Boxes &boxes, QWidget *parent = nullptr);

    void Set_Lang();
    // Builds the report of folder and shows it.
    void Show_Configuration(const QString &folder);
    // Writes the report to path (PDF or HTML by its ending, the page size of the page set-up);
    // a failure is shown in an error box. True when written.
    bool Save_To(const QString &path);
    void Set_Save_Name_Asker(Save_Name_Asker asker) { ask_name_ = std::move(asker); }

    const Report::Document &Document() const { return document_; }
    QPrinter &Printer() { return printer_; }
    int Pages_Shown() const;

    QPrintPreviewWidget *Preview;
    QPushButton *Btn_Print;
    QPushButton *Btn_Pdf;
    QPushButton *Btn_Html;
    QPushButton *Btn_Page_Setup;
    QPushButton *Btn_Close;

private:
    void Print();
    void Page_Setup();
    void Save(const QString &filter);

    const UI_Texts &texts_;
    Message_Boxes &boxes_;
    QPrinter printer_;
    Report::Document document_;
    QString folder_name_;
    Save_Name_Asker ask_name_;
};
