#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// Each file of this tool registers the windows it renders; main runs them all into one folder.
struct Shot
{
    QString name;                                      // file name without ".png"
    std::function<void(const QString &folder)> render; // renders one or more PNG files
};

std::vector<Shot> &Shot_Registry();

struct Shot_Registrar
{
    Shot_Registrar(const QString &name, std::function<void(const QString &)> render)
    {
        Shot_Registry().push_back({name, std::move(render)});
    }
};

// Saves a widget (shown offscreen first) as FOLDER/name.png; returns false when it failed.
bool Save_Shot(QWidget &widget, const QString &folder, const QString &name);
