#include "common/Title_Panel.h"

#include "common/Product_Identity.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace {

// The panel's two fonts, made once for the run and handed to every panel: a label that makes a
// font of its own has it looked up again. The application object owns them, so they go with it
// and never outlive the font cache they were loaded into.
struct Title_Fonts : QObject
{
    using QObject::QObject;
    QFont Code;
    QFont Description;
};

const Title_Fonts &Fonts_Of(const QFont &window_font)
{
    static QPointer<Title_Fonts> fonts;
    if (!fonts) {
        fonts = new Title_Fonts(QCoreApplication::instance());
        fonts->Code = window_font;
        fonts->Code.setPixelSize(28);
        fonts->Code.setBold(true);
        // The window's size: every font face loaded costs start-up time.
        fonts->Description = window_font;
        fonts->Description.setBold(true);
    }
    return *fonts;
}

QLabel *Grey_Label(QWidget *parent, const QFont &font, int x, int y)
{
    auto *label = new QLabel(parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
    label->move(x, y);
    return label;
}

} // namespace

Title_Panel::Title_Panel(QWidget *parent) : QWidget(parent)
{
    const Title_Fonts &fonts = Fonts_Of(font());
    L_SW_Code = Grey_Label(this, fonts.Code, 16, 8);
    L_SW_Code->setText(Product::Software_Code);
    L_SW_Code->adjustSize();
    L_Description = Grey_Label(this, fonts.Description, 16, 42);
    if (parent)
        setGeometry(0, 0, parent->width(), Height);
    else
        resize(400, Height);
}

void Title_Panel::Set_Description(const QString &text)
{
    L_Description->setText(text);
    L_Description->adjustSize();
}

QString Title_Panel::Description() const
{
    return L_Description->text();
}
