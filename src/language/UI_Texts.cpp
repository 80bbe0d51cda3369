/*
 * The table keeps its size of Count once the constructor has filled it, so Text and Set need only
 * a range check, negative indexes included.
 */
#include "language/UI_Texts.h"

UI_Texts::UI_Texts()
{
    Fill_Defaults();
}

void UI_Texts::Fill_Defaults()
{
    texts_.clear();
    texts_.reserve(Count);
    for (int i = 0; i < Count; ++i)
        texts_.append(English_Text(i));
}

QString UI_Texts::Text(int index) const
{
    if (index < 0 || index >= texts_.size())
        return {};
    return texts_[index];
}

void UI_Texts::Set(int index, const QString &text)
{
    if (index >= 0 && index < texts_.size())
        texts_[index] = text;
}
