/*
 * Shows one report document in a preview and sends the same document to the printer or to a file.
 * Show_Configuration must run first, since it builds document_, which the preview, Print and
 * Save_To all read. They also share printer_, so a page set-up change affects the preview and
 * later prints, and its page size is used for saved files.
 */
#include "shell/UReport.h"

#include "config/Cross_Checks.h"
#include "language/UI_Texts.h"
#include "platform/Message_Boxes.h"
#include "report/Report_Pages.h"
#include "report/Write_Report.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFReport::TFReport(const UI_Texts &texts, Message_Boxes &boxes, QWidget *parent)
    : QDialog(parent), texts_(texts), boxes_(boxes), printer_(QPrinter::HighResolution)
{
    // Margins are left, top, right and bottom in millimetres: 15, 15, 15 and 12.
    printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 12),
                                       QPageLayout::Millimeter));
    auto *layout = new QVBoxLayout(this);
    Preview = new QPrintPreviewWidget(&printer_, this);
    Preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The preview asks for its pages through this signal each time it is updated, so it draws
    // whatever document_ holds at that moment.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { Report::Paint_Pages(document_, *printer); });
    layout->addWidget(Preview, 1);
    auto *buttons = new QHBoxLayout;
    Btn_Print = new QPushButton(this);
    Btn_Pdf = new QPushButton(this);
    Btn_Html = new QPushButton(this);
    Btn_Page_Setup = new QPushButton(this);
    Btn_Close = new QPushButton(this);
    for (QPushButton *button : {Btn_Print, Btn_Pdf, Btn_Html, Btn_Page_Setup})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Close);
    layout->addLayout(buttons);
    connect(Btn_Print, &QPushButton::clicked, this, &TFReport::Print);
    connect(Btn_Pdf, &QPushButton::clicked, this, [this] { Save(QStringLiteral("PDF (*.pdf)")); });
    connect(Btn_Html, &QPushButton::clicked, this, [this] { Save(QStringLiteral("HTML (*.html)")); });
    connect(Btn_Page_Setup, &QPushButton::clicked, this, &TFReport::Page_Setup);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    Btn_Print->setDefault(true);
    resize(900, 760);
    // The default asker opens the system's save dialog and returns an empty text on cancel;
    // Set_Save_Name_Asker can replace it.
    ask_name_ = [this](const QString &caption, const QString &filter) {
        return QFileDialog::getSaveFileName(this, caption, QString(), filter);
    };
    Set_Lang();
}

void TFReport::Set_Lang()
{
    setWindowTitle(texts_[Report::Text::Title]);
    Btn_Print->setText(texts_[Report::Text::Print]);
    Btn_Pdf->setText(texts_[Report::Text::Save_Pdf]);
    Btn_Html->setText(texts_[Report::Text::Save_Html]);
    Btn_Page_Setup->setText(texts_[Report::Text::Page_Setup]);
    Btn_Close->setText(texts_[975]);
}

void TFReport::Show_Configuration(const QString &folder)
{
    document_ = Report::Build_Report(folder, texts_);
    // The last part of the path is the configuration's name: a folder ending in "Projects/Plant"
    // gives "Plant" for the title.
    folder_name_ = QFileInfo(folder).fileName();
    setWindowTitle(texts_[Report::Text::Title] + QStringLiteral(" \u2014 ") + folder_name_);
    Preview->updatePreview();
}

int TFReport::Pages_Shown() const
{
    return Preview->pageCount();
}

bool TFReport::Save_To(const QString &path)
{
    // An empty reason means success. The page size is the only part of the page layout handed
    // over; margins and orientation are not.
    const QString reason = Report::Write_Report(document_, path, printer_.pageLayout().pageSize().id());
    if (!reason.isEmpty()) {
        boxes_.Error(Config::Fill_Places(texts_[Report::Text::Cannot_Write], {QDir::toNativeSeparators(path), reason}));
        return false;
    }
    return true;
}

void TFReport::Save(const QString &filter)
{
    const QString caption =
        filter.startsWith(QLatin1String("PDF")) ? texts_[Report::Text::Save_Pdf] : texts_[Report::Text::Save_Html];
    QString path = ask_name_(caption, filter);
    if (path.isEmpty())
        return;
    // A name without a known ending gets that of the button pressed: "handover" from the HTML
    // button becomes "handover.html". A known ending is kept, so "handover.pdf" typed there is
    // still written as PDF.
    if (Report::Format_Of(path) == Report::Format::None)
        path += filter.startsWith(QLatin1String("PDF")) ? QStringLiteral(".pdf") : QStringLiteral(".html");
    Save_To(path);
}

void TFReport::Print()
{
    QPrintDialog dialog(&printer_, this);
    // The dialog has put its choices into printer_ by now, and the pages are painted afresh for
    // that printer, not taken from the preview.
    if (dialog.exec() == QDialog::Accepted)
        Report::Paint_Pages(document_, printer_);
}

void TFReport::Page_Setup()
{
    QPageSetupDialog dialog(&printer_, this);
    // The accepted layout is already in printer_; the update repaints the pages, whose number may
    // change. Cancel leaves the preview as it was.
    if (dialog.exec() == QDialog::Accepted)
        Preview->updatePreview();
}
