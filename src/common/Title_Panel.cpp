#include "common/Title_Panel.h"

#include "common/Product_Identity.h"

#include <QLabel>

namespace {

// pixel_size 0 keeps the window's size: every font face loaded costs start-up time.
QLabel *Grey_Label(QWidget *parent, int pixel_size, int x, int y)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    if (pixel_size > 0)
        font.setPixelSize(pixel_size);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
    label->move(x, y);
    return label;
}

} // namespace

Title_Panel::Title_Panel(QWidget *parent)
    : QWidget(parent)
{
    L_SW_Code = Grey_Label(this, 28, 16, 8);
    L_SW_Code->setText(Product::Software_Code);
    L_SW_Code->adjustSize();
    L_Description = Grey_Label(this, 0, 16, 42);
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
