#pragma once

#include "common/Rule_Table_View.h"
#include "config/Configuration_Check.h"
#include "image/Image_Compiler.h"
#include "language/UI_Texts.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

// Mnemonics an installer types every day: "&", quotes, "<" and ">" (which the file holds as
// references) before and after characters of two, three and four bytes, a control character (a
// character reference in the file), and a text that starts with U+FEFF.
inline QStringList Ordinary_Mnemonics()
{
    return {
        QStringLiteral("Licht & B\u00FCro"), QStringLiteral("K\u00FCche \"S\u00FCd\""),
        QStringLiteral("A<B \u2265 3"),      QStringLiteral("\u20AC & \u00A5"),
        QStringLiteral("\U0001D11E & more"), QStringLiteral("'Flur' > 2 \u00D7 \u00BD"),
        QStringLiteral("&amp; is not &"),    QStringLiteral("\u0001B\u00FCro"),
        QStringLiteral("\uFEFFHalle"),       QStringLiteral("\u00E9&\u00E9&\u00E9&\u00E9&\u00E9&\u00E9&\u00E9"),
    };
}

// Types text into a cell as the user does: the cell's editor opens, takes the text, and Return
// commits it.
inline void Type_Into_Cell(Rule_Table_View *view, int column, int row, const QString &text)
{
    view->setFocus();
    view->Set_Current_Cell(column, row);
    view->edit(view->currentIndex());
    QLineEdit *editor = nullptr;
    for (QLineEdit *line : view->viewport()->findChildren<QLineEdit *>())
        if (line->isVisible())
            editor = line;
    ASSERT_NE(editor, nullptr) << "no line editor opened";
    editor->selectAll();
    editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// The folder compiles, and the check of the whole configuration finds no error in it.
inline void Expect_Compiles_And_Checks(const QString &folder, const QString &what)
{
    Image_Compiler compiler;
    EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder)).toStdString(), "") << what.toStdString();
    const UI_Texts texts;
    for (const Config::Problem &problem : Config::Check_Folder(folder, texts, '.'))
        EXPECT_NE(problem.Level, Config::Severity::Error)
            << what.toStdString() << ": " << problem.Message.toStdString();
}
