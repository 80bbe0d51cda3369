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

} // namespace

void Qt_Message_Boxes::Error(const QString &text)
{
    QMessageBox::critical(Owner(parent_), QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

void Qt_Message_Boxes::Warning(const QString &text)
{
    QMessageBox::warning(Owner(parent_), QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

bool Qt_Message_Boxes::Question(const QString &text)
{
    return QMessageBox::question(Owner(parent_), QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}
