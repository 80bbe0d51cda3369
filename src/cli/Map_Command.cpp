/*
 * Shows which bytes of each data area belong to which rule, which are free and where rules
 * collide. Map_Data_Areas supplies the areas with their spans and overlaps; JSON passes these on
 * as they are, while the text form cuts each area into runs with Runs_Of and names the owners with
 * Rows_Text. Owners are indexes into the area's Spans, so a Run means something only together with
 * the area it was cut from. Overlaps are part of the picture and not a failure: the exit code
 * stays 0.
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

// The area cut into runs of bytes with the same owners: free bytes, one rule's, or an overlap.
struct Run
{
    // First and Last are both inclusive, so a run of one byte has them equal.
    int First;
    int Last;
    // In ascending order, since Runs_Of adds the spans one after the other; two bytes with the
    // same owners therefore compare equal.
    std::vector<std::size_t> Owners;
};

// Notes the owners of each byte, then joins neighbours whose lists are equal. With 8 bytes and
// spans 0-3 and 2-5 the runs are 0-1 for the first, 2-3 for both, 4-5 for the second and 6-7 free.
std::vector<Run> Runs_Of(const Data_Area &area)
{
    std::vector<std::vector<std::size_t>> owners(std::size_t(area.Size));
    int end = area.Size;
    for (std::size_t s = 0; s < area.Spans.size(); ++s) {
        // A span may reach beyond the area, and the list has to grow with it: size 8 and a span
        // 6-9 give end = 10.
        end = std::max(end, area.Spans[s].Last + 1);
    }
    owners.resize(std::size_t(end));
    // Bytes are used directly as indexes, so First must not be negative. A span whose Last lies
    // before its First owns nothing.
    for (std::size_t s = 0; s < area.Spans.size(); ++s)
        for (int b = area.Spans[s].First; b <= area.Spans[s].Last; ++b)
            owners[std::size_t(b)].push_back(s);
    std::vector<Run> runs;
    for (int b = 0; b < end; ++b) {
        // A run is also cut at the area's size, even when the owners stay the same: span 6-9 in 8
        // bytes gives 6-7 and 8-9, so that only the second is reported as past the end.
        if (!runs.empty() && runs.back().Owners == owners[std::size_t(b)] && !(b == area.Size))
            runs.back().Last = b;
        else
            runs.push_back({b, b, owners[std::size_t(b)]});
    }
    return runs;
}

// Rows are named by the number held in the span, not by the index in owners; the mnemonic follows
// in quotes when there is one.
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
    for (const QString &arg : args) {
        // A second --json fails this test and, as it begins with '-', the next one too, so it ends
        // in the usage message. The same happens to a second folder.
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
    // Only the Modbus and DALI2 parts of the configuration go into the map.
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
            // Earlier and Later are indexes into Spans and are turned into row numbers here, since
            // the index means nothing to a reader of the JSON.
            for (const Area_Overlap &overlap : area.Overlaps)
                overlaps.append(QJsonObject{{QStringLiteral("rows"), QJsonArray{area.Spans[overlap.Earlier].Row,
                                                                                area.Spans[overlap.Later].Row}},
                                            {QStringLiteral("first"), overlap.First},
                                            {QStringLiteral("last"), overlap.Last}});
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
            for (const Run &run : Runs_Of(area)) {
                const QString range = run.First == run.Last ? QString::number(run.First)
                                                            : QStringLiteral("%1-%2").arg(run.First).arg(run.Last);
                QString owner;
                if (run.Owners.empty())
                    owner = QStringLiteral("free");
                else if (run.Owners.size() == 1)
                    owner = Rows_Text(area, run.Owners);
                else
                    owner = QStringLiteral("OVERLAP ") + Rows_Text(area, run.Owners);
                // Testing First is enough, because Runs_Of never lets a run cross the end of the
                // area.
                if (run.First >= area.Size)
                    owner += QStringLiteral(" PAST THE END");
                // The negative width pads on the right to 11 characters, so the owners line up.
                // The owner text goes in last, so a mnemonic that contains %1 is not taken for a
                // place marker.
                out += QStringLiteral("  %1  %2\n").arg(range, -11).arg(owner).toUtf8();
            }
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
