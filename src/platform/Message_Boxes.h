#pragma once

#include <QString>

// Every dialog reports errors and asks questions through this one seam: the program shows real
// message boxes, tests answer with a scripted recorder.
class Message_Boxes
{
public:
    virtual ~Message_Boxes() = default;

    // Error icon, one OK button.
    virtual void Error(const QString &text) = 0;
    // Warning icon, one OK button.
    virtual void Warning(const QString &text) = 0;
    // Confirmation box with Yes and No; true for Yes.
    virtual bool Question(const QString &text) = 0;
};

// For runs without a user (screenshots, benchmarks): shows nothing and answers No.
class Silent_Message_Boxes final : public Message_Boxes
{
public:
    void Error(const QString &) override {}
    void Warning(const QString &) override {}
    bool Question(const QString &) override { return false; }
};
