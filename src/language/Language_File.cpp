#include "language/Language_File.h"

#include "platform/Plain_Name.h"
#include "platform/Text_Trim.h"
#include "platform/Text_Decoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

constexpr char16_t Pilcrow = u'\u00B6';
const QString Comment_Mark = QStringLiteral("/#/");
const QString English = QStringLiteral("English");

// A decimal index with an optional sign and nothing else; too many digits count as out of range.
std::optional<int> Read_Index(QStringView field)
{
    bool negative = false;
    if (!field.isEmpty() && (field[0] == u'+' || field[0] == u'-')) {
        negative = field[0] == u'-';
        field = field.sliced(1);
    }
    if (field.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > UI_Texts::Count)
            value = UI_Texts::Count; // sticks above the bound, no overflow
    }
    return static_cast<int>(negative ? -value : value);
}

void Apply_Line(UI_Texts &texts, QStringView line)
{
    line = Trimmed_View(line);
    if (!line.startsWith(u"STR"))
        return;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return;
    // The index is everything between "STR" and the first "=", so "STR 12= x" is entry 12 too.
    const std::optional<int> index = Read_Index(Trimmed_View(line.sliced(3, equals - 3)));
    if (!index || *index < 0 || *index >= UI_Texts::Count)
        return;

    QStringView text = Trimmed_View(line.sliced(equals + 1));
    if (text.isEmpty())
        return;
    const qsizetype comment = text.indexOf(Comment_Mark);
    if (comment >= 0) {
        text = Trimmed_View(text.first(comment));
        if (text.isEmpty())
            return;
    }
    if (text.startsWith(Pilcrow))
        text = text.sliced(1);
    const qsizetype end_mark = text.indexOf(Pilcrow);
    if (end_mark >= 0)
        text = text.first(end_mark);
    texts.Set(*index, text.toString());
}

} // namespace

void Apply_Language_Text(UI_Texts &texts, QStringView file_text)
{
    qsizetype begin = 0;
    const qsizetype size = file_text.size();
    while (begin <= size) {
        qsizetype end = begin;
        while (end < size && file_text[end] != u'\n' && file_text[end] != u'\r')
            ++end;
        Apply_Line(texts, file_text.sliced(begin, end - begin));
        // CR LF is one line end; a lone CR or LF is one too.
        if (end < size && file_text[end] == u'\r' && end + 1 < size && file_text[end + 1] == u'\n')
            ++end;
        begin = end + 1;
    }
}

bool Apply_Language_File(UI_Texts &texts, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    Apply_Language_Text(texts, Decode_Language_Text(bytes));
    return true;
}

QString Language_File_Path(const QString &language_folder, const QString &language_name)
{
    return QDir(language_folder).filePath(language_name + QStringLiteral(".lng"));
}

void Load_Language(UI_Texts &texts, const QString &language_folder, QString &language_name)
{
    texts.Fill_Defaults();
    // A name that is not a plain file name would lead outside the folder: treat it as missing.
    if (!language_name.isEmpty() && Is_Plain_Name(language_name)) {
        const QString path = Language_File_Path(language_folder, language_name);
        if (QFileInfo(path).isFile()) {
            Apply_Language_File(texts, path);
            return;
        }
    }
    language_name = English;
    const QString english_path = Language_File_Path(language_folder, English);
    if (QFileInfo(english_path).isFile())
        Apply_Language_File(texts, english_path);
}
