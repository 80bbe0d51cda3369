#pragma once

#include "platform/Message_Boxes.h"

#include <QPointer>
#include <QWidget>

// The real message boxes: error and warning with one OK button, questions with Yes and No.
class Qt_Message_Boxes final : public Message_Boxes
{
public:
    explicit Qt_Message_Boxes(QWidget *parent = nullptr) : parent_(parent) {}

    void Error(const QString &text) override;
    void Warning(const QString &text) override;
    bool Question(const QString &text) override;

private:
    QPointer<QWidget> parent_;
};
