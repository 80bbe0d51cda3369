#pragma once

#include <QWidget>

class QLabel;

// The header of the main window and of every dialog: the software code in large grey letters
// and one descriptive line under it.
class Title_Panel : public QWidget
{
    Q_OBJECT
public:
    explicit Title_Panel(QWidget *parent = nullptr);

    void Set_Description(const QString &text);
    QString Description() const;

    QLabel *Code_Label() const { return L_SW_Code; }
    QLabel *Description_Label() const { return L_Description; }

    // The height every window reserves for the panel.
    static constexpr int Height = 64;

private:
    QLabel *L_SW_Code;
    QLabel *L_Description;
};
