#pragma once

#include <QString>

#include <initializer_list>

class UI_Texts;

// The page messages of the checks: a UI text with its "%d" places filled in order.
namespace Config {

QString Fill_Numbers(const QString &text, std::initializer_list<qint64> numbers);
QString Check_Text(const UI_Texts &texts, int index, std::initializer_list<qint64> numbers);

} // namespace Config
