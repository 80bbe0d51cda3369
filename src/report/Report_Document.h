#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

class UI_Texts;

// The handover report of a configuration as data: what the gateway was given (the network
// settings, the devices, every rule with its page row and mnemonic, the data areas), what the
// check says and which image was sent when. The HTML and the pages of the PDF and the printer are
// both drawn from it, so the two never say different things.
namespace Report {

struct Heading
{
    QString Text;
    int Level = 1; // 1 for a section, 2 within one
};

struct Paragraph
{
    QString Text;
    bool Alert = false; // shown in the error colour (the image could not be made)
};

struct Field
{
    QString Name;
    QString Value;
};

// Name and value pairs, one per line.
struct Fields
{
    std::vector<Field> Items;
};

struct Table
{
    QStringList Columns;
    std::vector<QStringList> Rows; // each as many cells as Columns
};

// One data area as a picture: its bytes in lines, each rule's bytes in a colour and labelled with
// its row; Overlap marks bytes more than one rule fills.
struct Map_Span
{
    int First = 0;
    int Last = 0; // may lie past the area's end
    int Row = 0;
    int Colour = 0; // an index into Map_Colours
};

struct Map_Picture
{
    QString Title;
    int Size = 0;
    std::vector<Map_Span> Spans;
    std::vector<std::pair<int, int>> Overlaps; // first and last byte of each
    QString Free_Text;                         // the key under the picture: free bytes,
    QString Overlap_Text;                      // and bytes more than one rule fills
};

// Who fills each byte of a picture's first end bytes: a colour index, -1 for a free byte, -2
// for one that more than one rule fills; and the row of the rule whose colour it has.
struct Map_Cells
{
    std::vector<int> Owner;
    std::vector<int> Row;
};
Map_Cells Cells_Of(const Map_Picture &map, int end);

// The colours of the rules in the map (RGB), and of the bytes two rules fill.
inline constexpr unsigned Map_Colours[] = {0x9DC3E6, 0xA9D18E, 0xFFD966, 0xF4B183, 0xC5A3D9, 0x8FD1C8, 0xD9D9A0};
inline constexpr unsigned Overlap_Colour = 0xE04040;
inline constexpr unsigned Free_Colour = 0xF2F2F2;
// Bytes in one line of the picture.
inline constexpr int Map_Bytes_Per_Line = 32;

using Block = std::variant<Heading, Paragraph, Fields, Table, Map_Picture>;

struct Document
{
    QString Title;
    QString Page_Text; // "Page %d of %d"
    std::vector<Block> Blocks;
};

struct Options
{
    bool All_Rows = false; // every row; else the rows the gateway takes (all functions, which have no Enable)
    QDateTime Now;         // the report's date; empty: the time of the call
};

// The report of the configuration in folder in the words of texts. Every text from the files is
// kept as it stands (the renderers escape it); a configuration that does not compile still gets a
// report that says why on its cover.
Document Build_Report(const QString &folder, const UI_Texts &texts, const Options &options = {});

// Text indexes of the report's own texts.
namespace Text {
enum : int {
    Button = 1530,
    Button_Hint,
    Title,
    Configuration,
    Gateway_Address,
    Program,
    Date,
    Image_Digest,
    Image_Not_Made,
    Same_As_Sent,
    Not_Sent_Image,
    Nothing_Sent,
    Communication,
    Devices,
    SetAccess_Rules,
    Functions,
    Modbus_Read,
    Modbus_Write,
    Changes,
    Rows_Taken,
    All_Rows,
    Short_Address,
    Start_Break,
    Event,
    Setting,
    Value,
    Page_Of,
    Free,
    Overlap,
    Bytes,
    Severity,
    Error,
    Warning,
    Note,
    Gateway_Enabled,
    Changes_Unknown,
    Legend,
    Network,
    Print,
    Save_Pdf,
    Save_Html,
    Page_Setup,
    Rule,
    Cannot_Write,
    Last = Cannot_Write
};
} // namespace Text

} // namespace Report
