#pragma once

#include <QList>
#include <QString>

class QAbstractButton;

// Gives each button a shortcut letter (Alt+letter) of its own text, in whatever language the
// texts are: the first letter that begins a word and no other button of the window has, else the
// first such letter anywhere in the text. The texts are taken as they stand (an "&" in one is
// shown as such), so run it right after the texts are set.
void Set_Shortcut_Letters(const QList<QAbstractButton *> &buttons);

// The text with a shortcut letter that none of the taken ones (lower case) is; taken gets it.
QString With_Shortcut_Letter(const QString &text, QString &taken);
