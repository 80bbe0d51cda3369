#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

// A dotted IPv4 address as four byte fields with a dot between each two, as both the
// communication page and the update dialog show it. A typed "." is never inserted: it moves on to
// the next field, from the fourth to the first field of the address set with Set_Next, and where
// nothing follows it is only swallowed. Every other key goes into the fields unfiltered: the checks
// catch bad text when it is used.
class Dotted_Address_Edit final : public QWidget
{
    Q_OBJECT
public:
    // Fields field_width wide and field_height high, their lefts pitch apart; the dots fill the gaps.
    Dotted_Address_Edit(int field_width, int pitch, int field_height, QWidget *parent = nullptr);

    QLineEdit *Field(int k) const { return fields_[std::size_t(k)]; }
    const std::array<QLineEdit *, 4> &Fields() const { return fields_; }
    QLabel *Dot(int k) const { return dots_[std::size_t(k)]; }

    // The four texts joined with ".", as typed.
    QString Text() const;
    // Fills the fields with the parts of address, as written, when it is a valid dotted address;
    // otherwise leaves them as they are and gives false.
    bool Set_Address(const QString &address);
    // The hint of each field, first to fourth.
    void Set_Hints(const std::array<QString, 4> &hints);
    // The address the dot of the fourth field moves on to (none: the dot is only swallowed there).
    void Set_Next(Dotted_Address_Edit *next) { next_ = next; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QLineEdit *, 4> fields_{};
    std::array<QLabel *, 3> dots_{};
    Dotted_Address_Edit *next_ = nullptr;
};
