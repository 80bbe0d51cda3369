/*
 * Gives the Modbus tests a read and a write table in the state the page starts from, and a way to
 * fill a row with one call. The constructor defines both tables before preparing them; Rule then
 * writes a complete valid rule and lays the test's own cells over it, so a test names just what
 * matters to it.
 */
#pragma once

#include "language/UI_Texts.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include <QString>

#include <vector>
#include <utility>

// Both tables as the page prepares them, and rules that pass every check unless a test says
// otherwise.
struct Modbus_Tables
{
    Modbus_Tables()
    {
        Modbus::Define_Table(read, Modbus::Table_Kind::Read, texts);
        Modbus::Define_Table(write, Modbus::Table_Kind::Write, texts);
        Modbus::Prepare_Table(read);
        Modbus::Prepare_Table(write);
    }

    Rule_Table &Of(Modbus::Table_Kind kind) { return kind == Modbus::Table_Kind::Read ? read : write; }

    using Cells = std::vector<std::pair<int, const char *>>;

    // A holding-register rule at the row, then the given cells.
    void Rule(Modbus::Table_Kind kind, int row, const Cells &cells = {})
    {
        // The layout gives the column of each common field, as the write table's extra columns
        // shift the later ones.
        Rule_Table &table = Of(kind);
        const Modbus::Layout &l = Modbus::Layout_Of(kind);
        const std::pair<int, const char *> valid[] = {
            {l.Enable, "Y"},
            {l.IP_Address, "192.168.1.10"},
            {l.Port, "502"},
            {l.Slave_ID, "1"},
            {l.Type, "Holding Register"},
            {l.Address, "0"},
            {l.NPoint, "1"},
            {l.PollTime, "1000"},
            {l.MaxError, "3"},
            {l.Position, "0"},
            {l.Bit, "0"},
            {l.Swap, "N"},
            {l.Mnemonic, "rule"},
        };
        for (const auto &cell : valid)
            table.Set_Cell(cell.first, row, QString::fromLatin1(cell.second));
        // These two columns exist in the write table alone and are not part of the common list
        // above.
        if (kind == Modbus::Table_Kind::Write) {
            table.Set_Cell(Modbus::Write::OnChange, row, QStringLiteral("N"));
            table.Set_Cell(Modbus::Write::OnCMD, row, QStringLiteral("N"));
        }
        // Comes last so that a given cell replaces the valid value.
        for (const auto &cell : cells)
            table.Set_Cell(cell.first, row, QString::fromLatin1(cell.second));
    }

    UI_Texts texts;
    Rule_Table read;
    Rule_Table write;
};
