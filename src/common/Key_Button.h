#pragma once

#include <QKeyEvent>
#include <QPushButton>

// A push button outside a dialog: besides Space, Enter and Return press it while it has the
// focus, so the main window is usable from the keyboard alone.
class Key_Button : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};
