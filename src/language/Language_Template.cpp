/*
 * Builds the text of a language file from the text table. Language_Template writes a few
 * instruction lines, then goes through the table in index order, puts a heading before the first
 * used text of each block of 100 and lets Language_Entry_Line format each entry. The text is put
 * together as a QString and encoded once at the end.
 */
#include "language/Language_Template.h"

#include "platform/Text_Trim.h"

#include <iterator>

namespace {

constexpr char16_t Pilcrow = u'\u00B6';

// Blocks is looked up by position, so entry n must describe texts n * 100 to n * 100 + 99: leaving
// out a row would shift every later heading.
struct Block
{
    int first;
    const char *dialog;
};

// The dialog of each block of 100 texts, so a translator knows where a text appears.
constexpr Block Blocks[] = {
    {0, "Main window"},
    {100, "New configuration"},
    {200, "Open configuration"},
    {300, "Software options"},
    {400, "Communication settings"},
    {500, "Communication settings"},
    {600, "DALI access: devices and common controls"},
    {700, "DALI access: devices and common controls"},
    {800, "Device update"},
    {900, "Messages shared by all rule tables"},
    {1000, "Other product: PROFINET file name"},
    {1100, "Modbus TCP Master rules"},
    {1200, "Communication settings, continued"},
    {1300, "Other product: DMX default values"},
    {1400, "Other product: BACnet access"},
    {1500, "Unused"},
    {1600, "Other product: BACnet EDE import"},
    {1700, "Other product: Modbus access"},
    {1800, "Communication settings, continued"},
    {1900, "Other product: SNMP trap access"},
    {2000, "Other product: CAN receive frames"},
    {2100, "Other product: CAN transmit frames"},
    {2200, "Other product: CANopen PDO access"},
    {2300, "Other product: CANopen SDO client"},
    {2400, "Other product: CANopen SDO server"},
    {2500, "DALI access: DALI-2 rules and functions"},
    {2600, "Other product: KNX access"},
};

// Exactly one blank counts as filler; an empty text does not and is written as "¶¶".
bool Is_Filler(const QString &text)
{
    return text == QLatin1String(" ");
}

} // namespace

QString Language_Entry_Line(int index, const QString &text)
{
    // A text that itself begins with a pilcrow is wrapped too, so that its own sign is not taken
    // for the mark.
    const bool keep_ends = text.isEmpty() || Trimmed_View(text).size() != text.size() || text.startsWith(Pilcrow);
    const QString written = keep_ends ? QString(Pilcrow) + text + Pilcrow : text;
    // The text is appended after arg() has run, so a "%1" inside it stays as it is.
    return QStringLiteral("STR %1 = ").arg(index) + written;
}

QByteArray Language_Template(const UI_Texts &texts)
{
    QString out;
    const QString end = QStringLiteral("\r\n");
    out += QStringLiteral("Tessera language file") + end;
    out += QStringLiteral("Translate the text after \"=\" of each STR line and keep its index; every other line is "
                          "ignored.") +
           end;
    out += QStringLiteral("A text between \u00B6 keeps its blanks at both ends; \"/#/\" starts a comment.") + end;
    out += QStringLiteral("Save as <Language>.lng in the LANGUAGE folder, with a flag <Language>.bmp beside it.") + end;

    int last_block = -1;
    for (int index = 0; index < texts.Size(); ++index) {
        const QString text = texts[index];
        // Tested before the heading is written, so a block of fillers alone gets no heading.
        if (Is_Filler(text))
            continue;
        // Index 981 gives block 9, headed "900 - 999".
        const int block = index / 100;
        if (block != last_block) {
            const char *dialog = block < int(std::size(Blocks)) ? Blocks[block].dialog : "";
            out += end +
                   QStringLiteral("%1 - %2: %3").arg(block * 100).arg(block * 100 + 99).arg(QLatin1String(dialog)) +
                   end;
            last_block = block;
        }
        out += Language_Entry_Line(index, text) + end;
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}
