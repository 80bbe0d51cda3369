#pragma once

#include "platform/Message_Boxes.h"

#include <QString>
#include <QStringList>

#include <deque>

// Records every box a test run shows and answers questions from a script (No once the script is
// used up), so no real modal box ever opens in a test.
class Scripted_Message_Boxes final : public Message_Boxes
{
public:
    struct Shown
    {
        enum Kind { Error_Box, Warning_Box, Question_Box } kind;
        QString text;
    };

    void Error(const QString &text) override { shown.push_back({Shown::Error_Box, text}); }
    void Warning(const QString &text) override { shown.push_back({Shown::Warning_Box, text}); }
    bool Question(const QString &text) override
    {
        shown.push_back({Shown::Question_Box, text});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Queues the answers of the next questions: true for Yes.
    void Answer(std::initializer_list<bool> next) { answers.insert(answers.end(), next); }

    QStringList Texts() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out << s.text;
        return out;
    }
    QString Last() const { return shown.empty() ? QString() : shown.back().text; }
    bool Nothing_Shown() const { return shown.empty(); }
    void Clear() { shown.clear(); }

    std::vector<Shown> shown;
    std::deque<bool> answers;
};
