#include "common/Modal_Page.h"

#include "common/Page_Messages.h"
#include "common/Title_Panel.h"
#include "common/Window_Frame.h"

#include "language/UI_Texts.h"
#include "platform/Message_Boxes.h"

#include <QPushButton>
#include <QShowEvent>
#include <QStringList>
#include <QTimer>

Modal_Page::Modal_Page(const Page_Context &context, int client_width, int client_height, QWidget *parent)
    : QDialog(parent), context_(context)
{
    Fix_Window_Frame(*this, client_width, client_height, Frame_Kind::Dialog);

    P_Title = new Title_Panel(this);
    P_Title->setGeometry(0, 0, client_width, Title_Panel::Height);

    Btn_OK = new QPushButton(this);
    Btn_Cancel = new QPushButton(this);
    // A page places both buttons itself; Enter in a text field reaches OK, and only OK runs once.
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &Modal_Page::reject);
}

void Modal_Page::reject()
{
    if (Confirm_Cancel())
        QDialog::reject();
}

void Modal_Page::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar gets a spontaneous show too; only a real showing
    // starts the page afresh.
    if (!event->spontaneous()) {
        FormShow();
        if (open_at_) {
            open_at_ = false;
            Show_At(open_table_, open_row_, open_column_);
        }
    }
}

void Modal_Page::Open_At(const QString &table, int row, const QString &column)
{
    // A page already open goes to the cell at once.
    if (isVisible()) {
        Show_At(table, row, column);
        return;
    }
    open_at_ = true;
    open_table_ = table;
    open_row_ = row;
    open_column_ = column;
}

void Modal_Page::Show_At(const QString &, int, const QString &)
{
}

namespace {

// The first few findings, one a line; the count of the others after them.
QString First_Items(const QStringList &items)
{
    constexpr qsizetype Shown = 5;
    QStringList lines = items.mid(0, Shown);
    if (items.size() > Shown)
        lines << QStringLiteral("(%1 more)").arg(items.size() - Shown);
    return lines.join(u'\n');
}

} // namespace

void Modal_Page::Show_File_Reports(const QList<File_Report> &reports)
{
    QStringList errors;
    QStringList meanings;
    for (const File_Report &report : reports) {
        QStringList lost;
        for (const File_Finding &finding : report.Findings)
            (finding.What == File_Finding::Kind::Reads_Otherwise ? meanings : lost) << finding.Text;
        if (!lost.isEmpty())
            errors << First_Items(lost);
    }
    if (errors.isEmpty() && meanings.isEmpty())
        return;
    // Shown once the page stands on the screen, so the user sees behind the box what it is about.
    QTimer::singleShot(0, this, [this, errors, meanings] {
        for (const QString &error : errors)
            Boxes().Error(error);
        if (!meanings.isEmpty())
            Boxes().Warning(Texts().Text(912) + QStringLiteral("\n\n") + meanings.join(u'\n'));
    });
}

bool Modal_Page::Confirm_File_Reports(const QList<File_Report> &reports)
{
    for (const File_Report &report : reports) {
        if (report.Whole())
            continue;
        QStringList lost;
        for (const File_Finding &finding : report.Findings)
            if (finding.What != File_Finding::Kind::Reads_Otherwise)
                lost << finding.Text;
        if (!Boxes().Question(Not_Read_Whole_Question(Texts(), report.File_Name) + QStringLiteral("\n\n") +
                              First_Items(lost)))
            return false;
    }
    return true;
}
