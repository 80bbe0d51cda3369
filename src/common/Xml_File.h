#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

// The one way every file of the program is read as XML: the settings file, the page files and
// the image compiler all load through here, so every file is read the same way and every fault
// is reported the same way: the file's name, where in the file (line and column) and what.
//
// What the document holds:
// - comments and processing instructions are nodes, so "the document's first node" may be one;
//   the XML declaration and the document type declaration are not;
// - texts made only of blanks are kept as they stand;
// - character and the five predefined entity references are expanded. A document type that
//   declares entities, and a reference to any other entity, make the file refused: nothing is
//   ever expanded without bound, and no reference is read as plain text;
// - an element that repeats an attribute makes the file not well-formed.
//
// Only regular files are read, and only up to Max_File_Size bytes. Load first finishes a save of
// several files of the file's folder that a crash stopped (Finish_Stopped_Save), so no reader ever
// sees some of them new and the others old.
enum class Xml_Outcome {
    Loaded,
    Missing, // no file of that name: the reader takes its defaults, without a message
    Failed,  // there but unreadable, too large, not a regular file or not well-formed: Error() says why
};

// Who refuses an element that repeats an attribute. A reader that walks the attributes of every
// row anyway tells a repeat in that walk for nothing, where the loader's own walk would cost as
// much as the reading: it loads with Told_By_Reader and then owes the loader its word (see
// Repeats_Outside_Rows below).
enum class Xml_Repeats { Refused, Told_By_Reader };

class Xml_File
{
public:
    static constexpr qint64 Max_File_Size = 64 * 1024 * 1024;

    // Reads the file at path. The bytes are parsed in place in a buffer that is kept from file to
    // file, so reading many files costs one allocation.
    Xml_Outcome Load(const QString &path, Xml_Repeats repeats = Xml_Repeats::Refused);
    // The same reading of bytes already in memory; name stands for the file in messages.
    Xml_Outcome Load_Bytes(const QByteArray &bytes, const QString &name, Xml_Repeats repeats = Xml_Repeats::Refused);

    // After a load with Told_By_Reader, the reader's part. Its rows are the element children of
    // the sections it reads (null ones are left out); what the rows hold besides their own
    // attributes it gives to Repeats_Below. Repeats_Outside_Rows tells whether any element
    // but the rows repeats an attribute, Repeats_Among_Earlier whether an attribute the reader
    // does not know repeats an earlier one of its row. Once anything repeats, Refuse_Repeats
    // ends the load as a Refused load would have ended it: failed, naming the first element in
    // document order that repeats an attribute.
    bool Repeats_Outside_Rows(std::initializer_list<pugi::xml_node> sections) const;
    bool Repeats_Below(const pugi::xml_node &element) const;
    static bool Repeats_Among_Earlier(const pugi::xml_attribute &attribute, const pugi::xml_node &element);
    Xml_Outcome Refuse_Repeats();

    bool Loaded() const { return outcome_ == Xml_Outcome::Loaded; }
    Xml_Outcome Outcome() const { return outcome_; }
    // Empty unless the last load failed: "<file> ...: <what> (line L, column C)".
    const QString &Error() const { return error_; }
    // The file's name (without folders) as messages show it.
    const QString &File_Name() const { return name_; }

    const pugi::xml_document &Document() const { return doc_; }
    pugi::xml_document &Document() { return doc_; }

    // The document's first node: the root element, or a comment or processing instruction
    // before it. Null when nothing was loaded.
    pugi::xml_node First_Node() const;

    // The buffer parsed in place: the document's names and values lie in it, except when pugixml
    // converted the file's encoding into a buffer of its own.
    const QByteArray &Parsed_Bytes() const { return bytes_; }
    // The encoding the parser read the file in; Parsed_Bytes() holds the file's own bytes, parsed
    // in place, only when it is UTF-8.
    pugi::xml_encoding Encoding() const { return encoding_; }

    // The line (from 1) of the first byte of the file that is not UTF-8, when the parser read the
    // file as UTF-8; 0 when every byte is. Checked over the bytes as they were read, before the
    // parse in place shortens texts and leaves stale bytes behind them.
    int Not_Utf8_Line() const { return not_utf8_line_; }

    // No text of a loaded file is longer, in UTF-16 units, than the file's bytes: a field that
    // takes this many keeps every text a file may hold.
    static constexpr int Longest_Text = int(Max_File_Size);

    // Line and column (both from 1) of a byte offset in the last bytes loaded.
    void Line_Column(std::ptrdiff_t offset, int &line, int &column) const;

private:
    Xml_Outcome Parse(const QString &name);
    Xml_Outcome Fail(const QString &what, std::ptrdiff_t offset);
    Xml_Outcome Fail(const QString &message);

    pugi::xml_document doc_;
    QByteArray bytes_;    // the buffer parsed in place
    QByteArray original_; // a copy for line and column, taken only when the file fails
    Xml_Outcome outcome_ = Xml_Outcome::Missing;
    pugi::xml_encoding encoding_ = pugi::encoding_utf8;
    int not_utf8_line_ = 0;
    QString error_;
    QString name_;
    QString path_; // of the last Load, to count lines in when a reader refuses the file late
    Xml_Repeats repeats_ = Xml_Repeats::Refused;
};

// All the text of an element: its text and CDATA children joined, comments and processing
// instructions between them skipped ("12<!--c-->34" reads "1234"). Empty for a null node.
QString Xml_Text(const pugi::xml_node &element);
// The same as UTF-8 bytes, for readers that work on bytes.
std::string Xml_Text_Utf8(const pugi::xml_node &element);
// Xml_Text_Utf8 without a copy in the usual case of one piece of text: a view of the document's own
// text then, else of scratch, which receives the joined pieces. Valid while both last.
std::string_view Xml_Text_View(const pugi::xml_node &element, std::string &scratch);
