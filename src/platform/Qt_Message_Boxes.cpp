#include "platform/Qt_Message_Boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The modal dialog in front, else the active window, else (while the program closes and no
// window is active any more) the window still on the screen: a box is never left without owner.
QWidget *Owner(QWidget *parent)
{
    if (parent)
        return parent;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->isWindow() && !window->windowTitle().isEmpty())
            return window;
    }
    return nullptr;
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
    return QMessageBox::question(owner, Title_Of(owner), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}
