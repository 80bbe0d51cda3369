/*
 * Puts an "&" before one letter of each button's text. The buttons share one string of used
 * letters, so those earlier in the list choose first.
 */
#include "common/Shortcut_Letters.h"

#include <QAbstractButton>

QString With_Shortcut_Letter(const QString &text, QString &taken)
{
    const QString &plain = text;
    qsizetype chosen = -1;
    // Pass 0 accepts only word starts, pass 1 any letter or digit. After "Save" takes s, "Save
    // all" becomes "Save &all"; with s and a taken, "Sea" becomes "S&ea".
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
        for (qsizetype at = 0; at < plain.size(); ++at) {
            const QChar c = plain[at];
            const bool word_start = at == 0 || !plain[at - 1].isLetterOrNumber();
            if (c.isLetterOrNumber() && (pass == 1 || word_start) && !taken.contains(c.toLower())) {
                chosen = at;
                break;
            }
        }
    }
    QString marked;
    for (qsizetype at = 0; at < plain.size(); ++at) {
        if (at == chosen)
            marked += u'&';
        marked += plain[at];
        // Doubled so that it shows as a character and marks no shortcut.
        if (plain[at] == u'&')
            marked += u'&';
    }
    if (chosen >= 0)
        taken += plain[chosen].toLower();
    return marked;
}

void Set_Shortcut_Letters(const QList<QAbstractButton *> &buttons)
{
    QString taken;
    for (QAbstractButton *button : buttons)
        if (button)
            button->setText(With_Shortcut_Letter(button->text(), taken));
}
