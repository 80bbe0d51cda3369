#pragma once

#include "image/Compile_And_Write_Image.h"

#include "Temp_Folder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// The pairs of tests/data/diff: each case names the files that differ from base/ on side b (and
// on side a, when it has an a/ folder), how the two sides are given (kind: folders, folder-image
// or image-image) and the exact lines expected.
struct Diff_Case
{
    QString Name;
    QString Kind;
    QString A; // a folder or an image file, made in Work
    QString B;
    QByteArray Expected;
    QString Error;
};

inline QString Diff_Data(const QString &name = QString())
{
    return QStringLiteral(TESSERA_TEST_DATA "/diff/") + name;
}

inline QStringList Diff_Case_Names()
{
    QStringList names;
    const QDir dir(Diff_Data());
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(dir.filePath(name + QStringLiteral("/kind"))))
            names << name;
    return names;
}

inline QByteArray Diff_Data_File(const QString &path)
{
    QFile file(Diff_Data(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The configuration of side ("a" or "b") of a case, as a folder below work.
inline QString Make_Diff_Folder(const Temp_Folder &work, const QString &name, const QString &side)
{
    const QDir base(Diff_Data(QStringLiteral("base")));
    for (const QString &file : base.entryList(QDir::Files))
        work.Write(side + u'/' + file, Diff_Data_File(QStringLiteral("base/") + file));
    const QDir own(Diff_Data(name + u'/' + side));
    if (own.exists())
        for (const QString &file : own.entryList(QDir::Files))
            work.Write(side + u'/' + file, Diff_Data_File(name + u'/' + side + u'/' + file));
    return work.File(side);
}

inline Diff_Case Make_Diff_Case(const Temp_Folder &work, const QString &name)
{
    Diff_Case c;
    c.Name = name;
    c.Kind = QString::fromUtf8(Diff_Data_File(name + QStringLiteral("/kind")).trimmed());
    c.Expected = Diff_Data_File(name + QStringLiteral("/expected.txt"));
    c.A = Make_Diff_Folder(work, name, QStringLiteral("a"));
    c.B = Make_Diff_Folder(work, name, QStringLiteral("b"));
    const auto to_image = [&](QString &side) {
        const QString image = side + QStringLiteral(".bin");
        const QString error = Compile_And_Write_Image(side, image);
        if (!error.isEmpty())
            c.Error = error;
        side = image;
    };
    if (c.Kind == QLatin1String("folder-image") || c.Kind == QLatin1String("image-image"))
        to_image(c.B);
    if (c.Kind == QLatin1String("image-image"))
        to_image(c.A);
    return c;
}
