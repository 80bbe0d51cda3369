#include "common/Dotted_Address_Edit.h"

#include "common/IP_Address.h"
#include "common/Xml_File.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

bool Takes_Focus(const QWidget *widget)
{
    // TabFocus is one bit of the policy, so StrongFocus passes as well.
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus);
}

} // namespace

Dotted_Address_Edit::Dotted_Address_Edit(int field_width, int pitch, int field_height, QWidget *parent)
    : QWidget(parent)
{
    // Created in tab order, each field before the dot after it.
    for (int k = 0; k < 4; ++k) {
        auto *field = new QLineEdit(this);
        // A field may show a byte of a file, whatever its length: the default limit would cut it.
        field->setMaxLength(Xml_File::Longest_Text);
        field->setGeometry(k * pitch, 0, field_width, field_height);
        field->installEventFilter(this);
        fields_[std::size_t(k)] = field;
        if (k == 3)
            break;
        auto *dot = new QLabel(QStringLiteral("."), this);
        dot->setGeometry(k * pitch + field_width, 0, pitch - field_width, field_height);
        dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QFont font = dot->font();
        font.setBold(true);
        dot->setFont(font);
        dots_[std::size_t(k)] = dot;
    }
    setFocusProxy(fields_[0]);
    resize(3 * pitch + field_width, field_height);
}

QString Dotted_Address_Edit::Text() const
{
    return fields_[0]->text() + u'.' + fields_[1]->text() + u'.' + fields_[2]->text() + u'.' + fields_[3]->text();
}

bool Dotted_Address_Edit::Set_Address(const QString &address)
{
    std::array<QString, 4> parts;
    // Split into a local array first, so a refused address leaves the fields untouched.
    if (!Split_IP_Address(address, parts))
        return false;
    for (std::size_t k = 0; k < 4; ++k)
        fields_[k]->setText(parts[k]);
    return true;
}

void Dotted_Address_Edit::Set_Hints(const std::array<QString, 4> &hints)
{
    for (std::size_t k = 0; k < 4; ++k)
        fields_[k]->setToolTip(hints[k]);
}

bool Dotted_Address_Edit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QLatin1String(".")) {
        for (std::size_t k = 0; k < 4; ++k) {
            if (watched != fields_[k])
                continue;
            QLineEdit *next = k < 3 ? fields_[k + 1] : next_ ? next_->Field(0) : nullptr;
            if (next && Takes_Focus(next))
                next->setFocus(Qt::TabFocusReason);
            // Swallowed even when the focus did not move, so the dot never reaches the line edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
