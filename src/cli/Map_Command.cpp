/*
 * Shows which bytes of each data area the rules of a configuration folder fill, as text or as
 * JSON. Map_Command reads the configuration, has Map_Data_Areas work out the areas and formats
 * them. The text follows an area's runs, which Runs_Of first cuts at the area's end; the JSON
 * lists the spans and overlaps instead. Runs and overlaps name their owners by index into the
 * Spans of the same area, so they mean nothing without that area. The output is gathered whole
 * before it is written.
 */
#include "cli/Check_Command.h"

#include "config/Configuration_Check.h"
#include "config/Data_Areas.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

using namespace Config;

// The names go into the JSON as well as the text, so changing one changes what a reader of the
// JSON has to match.
const char *Area_Name(Area_Kind kind)
{
    switch (kind) {
    case Area_Kind::Input:
        return "input";
    case Area_Kind::Output:
        return "output";
    case Area_Kind::DALI2:
        return "dali2";
    }
    return "";
}

// The area's runs with the one that holds the area's last byte and the next cut there; the
// bytes past the end that no rule fills are left out.
std::vector<Cover_Run> Runs_Of(const Data_Area &area)
{
    std::vector<Cover_Run> runs;
    runs.reserve(area.Runs.size() + 1);
    for (const Cover_Run &run : area.Runs) {
        // With a Size of 100, a run of one rule over 90-109 becomes 90-99 and 100-109, and only
        // the second is marked as past the end. A run ending at 99 is not cut.
        if (run.First < area.Size && run.Last >= area.Size) {
            runs.push_back({run.First, area.Size - 1, run.Items});
            runs.push_back({area.Size, run.Last, run.Items});
        } else if (run.First < area.Size || !run.Items.empty()) {
            // A run without items is kept when it begins inside the area, which is how gaps come
            // to be listed as free.
            runs.push_back(run);
        }
    }
    return runs;
}

// The owners are indexes into area.Spans, not row numbers. Two owners give, for example: row 3
// "Lamp", row 7, where the second has no mnemonic.
QString Rows_Text(const Data_Area &area, const std::vector<std::size_t> &owners)
{
    QStringList rows;
    for (std::size_t s : owners) {
        QString row = QStringLiteral("row %1").arg(area.Spans[s].Row);
        if (!area.Spans[s].Mnemonic.empty())
            row += QStringLiteral(" \"%1\"").arg(QString::fromStdString(area.Spans[s].Mnemonic));
        rows << row;
    }
    return rows.join(QLatin1String(", "));
}

int Usage()
{
    std::fputs("usage: tessera-cli map PROJECT_FOLDER [--json]\n", stderr);
    return 2;
}

} // namespace

int Map_Command(const QStringList &args)
{
    QString folder;
    bool json = false;
    // A repeated --json or a second folder falls through to the usage error, as an unknown option
    // does.
    for (const QString &arg : args) {
        if (arg == QLatin1String("--json") && !json)
            json = true;
        else if (folder.isEmpty() && !arg.startsWith(u'-'))
            folder = arg;
        else
            return Usage();
    }
    if (folder.isEmpty())
        return Usage();
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "tessera-cli: %s is not a folder\n",
                     QDir::toNativeSeparators(folder).toLocal8Bit().constData());
        return 1;
    }
    const Configuration_Data data = Read_Configuration(folder);
    const Data_Map map = Map_Data_Areas(data.Modbus, data.DALI2);

    QByteArray out;
    if (json) {
        QJsonArray areas;
        for (const Data_Area &area : map.Area) {
            QJsonArray spans;
            for (const Area_Span &span : area.Spans)
                spans.append(QJsonObject{{QStringLiteral("row"), span.Row},
                                         {QStringLiteral("first"), span.First},
                                         {QStringLiteral("last"), span.Last},
                                         {QStringLiteral("mnemonic"), QString::fromStdString(span.Mnemonic)}});
            QJsonArray overlaps;
            for (const Area_Overlap &overlap : area.Overlaps) {
                QJsonArray rows;
                // Indexes are turned into row numbers here, so that the "rows" of an overlap can
                // be matched with the "row" of the rules listed beside it.
                for (std::size_t s : overlap.Spans)
                    rows.append(area.Spans[s].Row);
                overlaps.append(QJsonObject{{QStringLiteral("rows"), rows},
                                            {QStringLiteral("first"), overlap.First},
                                            {QStringLiteral("last"), overlap.Last}});
            }
            areas.append(QJsonObject{{QStringLiteral("area"), QLatin1String(Area_Name(area.Kind))},
                                     {QStringLiteral("size"), area.Size},
                                     {QStringLiteral("file"), QLatin1String(area.File)},
                                     {QStringLiteral("table"), QLatin1String(area.Table)},
                                     {QStringLiteral("rules"), spans},
                                     {QStringLiteral("overlaps"), overlaps}});
        }
        out = QJsonDocument(QJsonObject{{QStringLiteral("areas"), areas}}).toJson(QJsonDocument::Indented);
    } else {
        for (const Data_Area &area : map.Area) {
            out += QStringLiteral("%1 area, %2 bytes (%3 %4):\n")
                       .arg(QLatin1String(Area_Name(area.Kind)))
                       .arg(area.Size)
                       .arg(QLatin1String(area.File), QLatin1String(area.Table))
                       .toUtf8();
            for (const Cover_Run &run : Runs_Of(area)) {
                const QString range = run.First == run.Last ? QString::number(run.First)
                                                            : QStringLiteral("%1-%2").arg(run.First).arg(run.Last);
                QString owner;
                if (run.Items.empty())
                    owner = QStringLiteral("free");
                else if (run.Items.size() == 1)
                    owner = Rows_Text(area, run.Items);
                else
                    owner = QStringLiteral("OVERLAP ") + Rows_Text(area, run.Items);
                // Testing First is enough, since Runs_Of leaves no run that begins inside the area
                // and ends beyond it.
                if (run.First >= area.Size)
                    owner += QStringLiteral(" PAST THE END");
                // The width of -11 pads on the right, so "90-99" gets six more blanks and the
                // owners line up. The owner is put in last, so a "%1" within a mnemonic is not
                // taken for a place to fill.
                out += QStringLiteral("  %1  %2\n").arg(range, -11).arg(owner).toUtf8();
            }
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    // Overlaps and bytes past the end are shown but do not change the exit code.
    return 0;
}
