#pragma once

#include <QDialog>
#include <QUrl>

// How the program shows a dialog modally and opens a web address. The program uses this one;
// tests hand in their own, so that no test ever blocks in a modal loop or starts a browser.
class Window_Runner
{
public:
    virtual ~Window_Runner() = default;
    virtual int Run_Modal(QDialog &dialog) { return dialog.exec(); }
    virtual void Open_Url(const QUrl &url);
};
