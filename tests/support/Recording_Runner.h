#pragma once

#include "common/Window_Runner.h"

#include <QDialog>
#include <QUrl>

#include <functional>
#include <vector>

// The window runner of the tests: no modal loop and no browser. It records every dialog it is
// asked to run and every address it is asked to open; a dialog is answered by Answer (Rejected
// when there is none).
struct Recording_Runner final : Window_Runner
{
    std::vector<QDialog *> Shown;
    std::vector<QUrl> Opened;
    std::function<int(QDialog &)> Answer;

    int Run_Modal(QDialog &dialog) override
    {
        Shown.push_back(&dialog);
        return Answer ? Answer(dialog) : int(QDialog::Rejected);
    }
    void Open_Url(const QUrl &url) override { Opened.push_back(url); }
};
