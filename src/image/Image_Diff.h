#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <vector>

class UI_Texts;

// What changes on the gateway between two configurations: one difference per field that the
// gateway gets, named in the words of the pages ("Modbus read rule 3: Poll Time 1000 → 500").
//
// Rules are matched by their row. A row inserted or removed in the middle is found as such: the
// rows below are then compared with the row they came from and reported as moved, not as changed
// one by one. With an image on either side a rule's number is its place among the rules the
// gateway gets; two configuration folders are compared by the rows of their pages, and also on
// what the gateway does not get (a disabled rule's cells, mnemonics), marked as file only.
namespace Image_Diff {

enum class Change { Changed, Added, Removed, Moved };

enum class Section { Communication, DALI_Devices, SetAccess_Rules, Functions, Modbus_Read, Modbus_Write, Image };

struct Difference
{
    Change Kind = Change::Changed;
    Section Where = Section::Image;
    int Row = 0;        // the row on the second side (the first side's for Removed); 0 without rows
    int Row_Before = 0; // Moved: the first row of the block on the first side
    int Rows = 1;       // Moved: the rows in the block
    QString Field;      // Changed: the field's name, as the page shows it
    QString Before;
    QString After;
    bool File_Only = false; // the gateway does not get it
    QString Line;           // the whole line, as printed
};

using Differences = QList<Difference>;

// One row of a configuration file as the diff takes it: its cells in the file's attribute order,
// whether the gateway gets it, and (for a row the gateway gets) nothing else; the gateway's own
// reading comes from the image.
struct File_Row
{
    std::vector<QString> Cells; // the file's texts, by attribute; absent cells are empty
    bool Sent = true;
};

// What the gateway does not get from a configuration folder: its rows as the pages keep them, and
// the communication values the gateway never sees (the default gateway bytes while it is not
// enabled, the DALI time-out while the switch-off is not).
struct File_Side
{
    std::vector<File_Row> SetAccess;
    std::vector<File_Row> Functions;
    std::vector<File_Row> Modbus_Read;
    std::vector<File_Row> Modbus_Write;
    QString Default_Gateway; // the four byte texts joined with "."; empty when the gateway gets them
    QString DALI_TimeOut;    // the text; empty when the gateway gets it
    bool Has_Default_Gateway = false;
    bool Has_DALI_TimeOut = false;
    // Which files were read this way; a table whose file was not is compared as the gateway
    // gets it alone.
    bool Has_Par_Gen = false;
    bool Has_DALI2 = false;
    bool Has_Modbus = false;
};

// One side of a comparison: an image, and for a folder also what its files say beyond it.
struct Side
{
    QByteArray Image;
    bool Is_Folder = false;
    File_Side Files; // only when Is_Folder
};

// The differences from a to b, in page order: communication, DALI devices, set access rules,
// functions, Modbus read and write rules, then what only an image shows (reserved bytes, fixed
// fields). Images that differ in any byte give at least one difference. An image that is not
// 43264 bytes gives the reason in error.
Differences Compare(const Side &a, const Side &b, const UI_Texts &texts, QString &error);

// Two images alone.
Differences Compare_Images(const QByteArray &a, const QByteArray &b, const UI_Texts &texts, QString &error);

// The lines, one per difference, each ended by a newline.
QString Lines(const Differences &differences);

// The same as one JSON document: {"same": bool, "differences": [...]}.
QJsonObject To_Json(const Differences &differences);

} // namespace Image_Diff
