#include "platform/Qt_Message_Boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QWidget *Owner(QWidget *parent)
{
    if (parent)
        return parent;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The box carries the title of the window it belongs to, so the user sees which dialog speaks.
QString Title_Of(QWidget *owner)
{
    QWidget *window = owner ? owner->window() : nullptr;
    return window ? window->windowTitle() : QString();
}

} // namespace

void Qt_Message_Boxes::Error(const QString &text)
{
    QWidget *owner = Owner(parent_);
    QMessageBox::critical(owner, Title_Of(owner), text, QMessageBox::Ok);
}

void Qt_Message_Boxes::Warning(const QString &text)
{
    QWidget *owner = Owner(parent_);
    QMessageBox::warning(owner, Title_Of(owner), text, QMessageBox::Ok);
}

bool Qt_Message_Boxes::Question(const QString &text)
{
    QWidget *owner = Owner(parent_);
    return QMessageBox::question(owner, Title_Of(owner), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
