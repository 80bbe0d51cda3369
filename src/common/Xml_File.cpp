#include "common/Xml_File.h"
#include "platform/Utf8_Check.h"
#include "platform/Utf8_Text.h"

#include "platform/File_Save.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

constexpr unsigned Parse_Flags =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata | pugi::parse_doctype;

// The code of a character reference's body ("#65", "#x41"); false when the body is not one.
bool Reference_Code(std::string_view body, std::uint64_t &code)
{
    if (body.size() < 2 || body[0] != '#')
        return false;
    const bool hex = body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty())
        return false;
    code = 0; // at most eleven digits: no overflow
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        code = code * (hex ? 16 : 10) + std::uint64_t(digit);
    }
    return true;
}

// Only a character has UTF-8 bytes: no zero (which would end the text), no surrogate, nothing above
// U+10FFFF.
bool Is_Character(std::uint64_t code)
{
    return code != 0 && (code < 0xD800 || code > 0xDFFF) && code <= 0x10FFFF;
}

// The body of the reference at text[at] ('&') up to its ';', if it has one within reach.
std::string_view Reference_Body(std::string_view text, std::size_t at)
{
    const std::size_t semicolon = text.find(';', at);
    if (semicolon == std::string_view::npos || semicolon - at > 12)
        return {};
    return text.substr(at + 1, semicolon - at - 1);
}

// The length of a well-formed predefined or character reference at text[at] ('&'), or 0.
std::size_t Reference_Length(std::string_view text, std::size_t at)
{
    const std::string_view body = Reference_Body(text, at);
    if (body.empty())
        return 0;
    for (std::string_view known : {"amp", "lt", "gt", "quot", "apos"}) {
        if (body == known)
            return body.size() + 2;
    }
    std::uint64_t code;
    if (Reference_Code(body, code) && Is_Character(code))
        return body.size() + 2;
    return 0;
}

// The first bad reference in a value (a text or an attribute value as written), else npos.
std::size_t Bad_Reference_In(std::string_view value)
{
    for (std::size_t at = value.find('&'); at != std::string_view::npos; at = value.find('&', at + 1)) {
        if (Reference_Length(value, at) == 0)
            return at;
    }
    return std::string_view::npos;
}

// Where a reference to an undeclared entity (or a bare "&") stands in a text or an attribute
// value; npos when there is none. The quick search for "&" keeps files without any reference at
// the cost of one pass of memchr. Only then is a copy parsed without expanding references, so the
// values hold them as written: the parser itself says what is a text, a value, a comment, CDATA or
// a processing instruction, and no scan of our own can read the file otherwise than it does.
std::size_t Bad_Reference(std::string_view text)
{
    if (Bad_Reference_In(text) == std::string_view::npos)
        return std::string_view::npos;

    std::string copy(text);
    pugi::xml_document raw;
    if (!raw.load_buffer_inplace(copy.data(), copy.size(), Parse_Flags & ~pugi::parse_escapes))
        return std::string_view::npos; // the real parse reports the fault
    const char *const begin = copy.data();
    const char *const end = begin + copy.size();
    // The offset in the file of a place in a value; the element's own when the parser moved the
    // text to a buffer of its own (another encoding).
    const auto offset_of = [&](const char *value, std::size_t at, const pugi::xml_node &node) {
        if (value >= begin && value < end)
            return static_cast<std::size_t>(value - begin) + at;
        return static_cast<std::size_t>(node.offset_debug() < 0 ? 0 : node.offset_debug());
    };
    pugi::xml_node node = raw.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata) {
            const std::size_t at = Bad_Reference_In(node.value());
            if (at != std::string_view::npos)
                return offset_of(node.value(), at, node);
        } else if (node.type() == pugi::node_element) {
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                const std::size_t at = Bad_Reference_In(a.value());
                if (at != std::string_view::npos)
                    return offset_of(a.value(), at, node);
            }
        }
        // Depth first, in document order.
        if (node.first_child()) {
            node = node.first_child();
        } else {
            while (node && !node.next_sibling())
                node = node.parent();
            if (node)
                node = node.next_sibling();
        }
    }
    return std::string_view::npos;
}

// Where a document type declares an entity, else npos. Only a text that holds "<!ENTITY" at all
// is parsed, as a copy: what counts as the document type is what the parser reads as one, however
// the text around it looks (a comment or a "]" elsewhere).
std::size_t Entity_Declaration(std::string_view text)
{
    // Looked for by its "!", which only comments, CDATA and declarations hold: a search for the
    // whole word would stop at every "<" of the file.
    bool found = false;
    for (std::size_t at = text.find('!'); at != std::string_view::npos && !found; at = text.find('!', at + 1))
        found = at > 0 && text[at - 1] == '<' && text.substr(at + 1, 6) == "ENTITY";
    if (!found)
        return std::string_view::npos;
    std::string copy(text);
    pugi::xml_document raw;
    if (!raw.load_buffer_inplace(copy.data(), copy.size(), Parse_Flags & ~pugi::parse_escapes))
        return std::string_view::npos; // the real parse reports the fault
    for (pugi::xml_node node = raw.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_doctype)
            continue;
        const char *value = node.value();
        const char *entity = std::strstr(value, "<!ENTITY");
        if (!entity)
            continue;
        if (value >= copy.data() && value < copy.data() + copy.size())
            return static_cast<std::size_t>(entity - copy.data());
        return static_cast<std::size_t>(node.offset_debug() < 0 ? 0 : node.offset_debug());
    }
    return std::string_view::npos;
}

// The first element (in document order) that repeats an attribute, with the repeated name. An
// element's names are compared with each other while it has few; the names of an element with
// more go into a hash set, so that no element costs more than in proportion to its attributes.
// A null attribute or node has the empty name, which ends a list. Elements in skip are looked at
// only for their own attributes: what they hold is a reader's.
pugi::xml_node Repeated_Attribute(const pugi::xml_node &top, const char *&name,
                                  std::initializer_list<pugi::xml_node> skip = {})
{
    constexpr int Few = 16;
    std::unordered_set<std::string_view> seen;
    pugi::xml_node node = top;
    std::size_t depth = 0;
    while (true) {
        const pugi::xml_attribute first = node.first_attribute();
        const char *names[Few];
        int count = 0;
        bool many = false;
        for (pugi::xml_attribute a = first;; a = a.next_attribute()) {
            const char *n = a.name();
            if (*n == 0)
                break;
            if (count == Few) {
                many = true;
                break;
            }
            for (int j = 0; j < count; ++j) {
                if (std::strcmp(names[j], n) == 0) {
                    name = n;
                    return node;
                }
            }
            names[count++] = n;
        }
        if (many) {
            seen.clear();
            for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
                if (!seen.insert(a.name()).second) {
                    name = a.name();
                    return node;
                }
            }
        }

        // Depth first, in document order; the depth tells when the walk is back at the top.
        const bool skipped = std::find(skip.begin(), skip.end(), node) != skip.end();
        const pugi::xml_node child = skipped ? pugi::xml_node() : node.first_child();
        if (child) {
            node = child;
            ++depth;
            continue;
        }
        while (true) {
            if (depth == 0)
                return {};
            const pugi::xml_node next = node.next_sibling();
            if (next) {
                node = next;
                break;
            }
            node = node.parent();
            --depth;
        }
    }
}

// The line (from 1) of a byte offset, lines ending at a line feed, a carriage return or both.
int Line_Of_Offset(std::string_view text, std::size_t offset)
{
    int line = 1;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= end || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

} // namespace

Xml_Outcome Xml_File::Load(const QString &path, Xml_Repeats repeats)
{
    // A save of several files of this folder that a crash stopped between its renames is finished
    // or undone before anything of the folder is read.
    const qsizetype slash = path.lastIndexOf(u'/');
    Finish_Stopped_Save(slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : path.left(slash));
    doc_.reset();
    error_.clear();
    original_.clear();
    not_utf8_line_ = 0;
    path_ = path;
    repeats_ = repeats;
    name_ = QFileInfo(path).fileName();
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return outcome_ = Xml_Outcome::Missing;
    if (!info.isFile())
        return Fail(QStringLiteral("%1 cannot be read: it is not a regular file").arg(name_));
    if (info.size() > Max_File_Size)
        return Fail(QStringLiteral("%1 cannot be read: it is larger than %2 bytes").arg(name_).arg(Max_File_Size));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1 cannot be read: %2").arg(name_, file.errorString()));
    const qint64 size = file.size();
    if (size > Max_File_Size)
        return Fail(QStringLiteral("%1 cannot be read: it is larger than %2 bytes").arg(name_).arg(Max_File_Size));
    bytes_.resize(static_cast<qsizetype>(size));
    if (file.read(bytes_.data(), size) != size)
        return Fail(QStringLiteral("%1 cannot be read: %2").arg(name_, file.errorString()));
    return Parse(path);
}

Xml_Outcome Xml_File::Load_Bytes(const QByteArray &bytes, const QString &name, Xml_Repeats repeats)
{
    doc_.reset();
    error_.clear();
    path_.clear();
    repeats_ = repeats;
    name_ = name;
    original_ = bytes; // shared, not copied
    bytes_ = bytes;
    bytes_.detach();
    return Parse(QString());
}

Xml_Outcome Xml_File::Parse(const QString &path)
{
    const std::string_view text(bytes_.constData(), static_cast<std::size_t>(bytes_.size()));
    // The bytes as read: the parse in place moves texts shorter and leaves their old bytes behind.
    not_utf8_line_ = 0;
    const std::size_t not_utf8 = First_Invalid_Utf8(text);
    if (not_utf8 != std::string_view::npos)
        not_utf8_line_ = Line_Of_Offset(text, not_utf8);
    const auto keep_original = [&] {
        if (original_.isNull())
            original_ = QByteArray(bytes_.constData(), bytes_.size());
    };
    if (const std::size_t at = Entity_Declaration(text); at != std::string_view::npos) {
        keep_original();
        return Fail(QStringLiteral("the document type declares entities, which this program does not read"),
                    static_cast<std::ptrdiff_t>(at));
    }
    if (const std::size_t at = Bad_Reference(text); at != std::string_view::npos) {
        keep_original();
        // A reference that is well formed but names no character is told apart.
        const std::string_view body = Reference_Body(text, at);
        std::uint64_t code;
        if (Reference_Code(body, code))
            return Fail(QStringLiteral("the character reference &%1; names no character that a text may hold")
                            .arg(QString::fromLatin1(body.data(), qsizetype(body.size()))),
                        static_cast<std::ptrdiff_t>(at));
        return Fail(QStringLiteral("\"&\" starts no character reference and none of &amp; &lt; &gt; &quot; &apos;"),
                    static_cast<std::ptrdiff_t>(at));
    }

    const pugi::xml_parse_result result =
        doc_.load_buffer_inplace(bytes_.data(), static_cast<std::size_t>(bytes_.size()), Parse_Flags);
    encoding_ = result.encoding;
    if (!result) {
        doc_.reset();
        if (original_.isNull() && !path.isEmpty()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                original_ = file.readAll();
        }
        return Fail(QString::fromUtf8(result.description()), result.offset);
    }

    outcome_ = Xml_Outcome::Loaded;
    // A file in another encoding is converted to UTF-8 by the parser; its own bytes need not be.
    if (encoding_ != pugi::encoding_utf8)
        not_utf8_line_ = 0;
    if (repeats_ == Xml_Repeats::Told_By_Reader)
        return outcome_; // the original stays until the reader has told
    if (Repeats_Outside_Rows({}))
        return Refuse_Repeats();
    original_.clear();
    return outcome_;
}

bool Xml_File::Repeats_Outside_Rows(std::initializer_list<pugi::xml_node> sections) const
{
    const char *name = nullptr;
    return !Repeated_Attribute(doc_, name, sections).empty();
}

bool Xml_File::Repeats_Below(const pugi::xml_node &element) const
{
    const char *name = nullptr;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && !Repeated_Attribute(child, name).empty())
            return true;
    return false;
}

bool Xml_File::Repeats_Among_Earlier(const pugi::xml_attribute &attribute, const pugi::xml_node &element)
{
    for (pugi::xml_attribute a = element.first_attribute(); a && a != attribute; a = a.next_attribute())
        if (std::strcmp(a.name(), attribute.name()) == 0)
            return true;
    return false;
}

Xml_Outcome Xml_File::Refuse_Repeats()
{
    const char *repeated = nullptr;
    const pugi::xml_node element = Repeated_Attribute(doc_, repeated);
    if (!element) {
        original_.clear();
        return outcome_;
    }
    const std::ptrdiff_t offset = element.offset_debug();
    const QString what = QStringLiteral("attribute %1 is repeated on element %2")
                             .arg(QString::fromUtf8(repeated), QString::fromUtf8(element.name()));
    doc_.reset();
    if (original_.isNull() && !path_.isEmpty()) {
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly))
            original_ = file.readAll();
    }
    return Fail(what, offset);
}

Xml_Outcome Xml_File::Fail(const QString &what, std::ptrdiff_t offset)
{
    int line = 0;
    int column = 0;
    Line_Column(offset, line, column);
    return Fail(
        QStringLiteral("%1 is not well-formed XML: %2 (line %3, column %4)").arg(name_, what).arg(line).arg(column));
}

Xml_Outcome Xml_File::Fail(const QString &message)
{
    doc_.reset();
    error_ = message;
    return outcome_ = Xml_Outcome::Failed;
}

void Xml_File::Line_Column(std::ptrdiff_t offset, int &line, int &column) const
{
    line = 1;
    column = 1;
    const QByteArray &source = original_;
    const qsizetype end = qBound<qsizetype>(0, static_cast<qsizetype>(offset), source.size());
    for (qsizetype i = 0; i < end; ++i) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            column = 1;
        } else if (c == '\r') {
            if (i + 1 < end && source[i + 1] == '\n')
                continue;
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column; // columns count characters, not the continuation bytes of UTF-8
        }
    }
}

pugi::xml_node Xml_File::First_Node() const
{
    for (pugi::xml_node node = doc_.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_doctype && node.type() != pugi::node_declaration)
            return node;
    }
    return {};
}

std::string Xml_Text_Utf8(const pugi::xml_node &element)
{
    std::string text;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return text;
}

std::string_view Xml_Text_View(const pugi::xml_node &element, std::string &scratch)
{
    const pugi::xml_node first = element.first_child();
    if (!first)
        return {};
    if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    scratch.clear();
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            scratch += child.value();
    }
    return scratch;
}

QString Xml_Text(const pugi::xml_node &element)
{
    // One piece of text is the usual case: no joining needed.
    const pugi::xml_node first = element.first_child();
    if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return Utf8_Text(first.value());
    return Utf8_Text(Xml_Text_Utf8(element));
}
