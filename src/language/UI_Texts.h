#pragma once

#include <QString>
#include <QStringList>

// The table of every caption, hint, column title, list entry and message of the user interface,
// addressed by a fixed index 0 to 2699. It holds the built-in English texts; a language file
// replaces entries by index, never adds or removes any.
class UI_Texts
{
public:
    static constexpr int Count = 2700;

    UI_Texts();

    // Clears the table and appends the built-in English texts in index order.
    void Fill_Defaults();

    // The text at index; an index outside the table gives an empty text.
    QString Text(int index) const;
    QString operator[](int index) const { return Text(index); }

    // Replaces the entry at index (ignored outside the table).
    void Set(int index, const QString &text);

    int Size() const { return static_cast<int>(texts_.size()); }

private:
    QStringList texts_;
};

// The built-in English text of an entry; a single blank for a position no dialog uses, an empty
// text outside the table.
QString English_Text(int index);
