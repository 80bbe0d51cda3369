/*
 * Reads the rules of a folder, plans the slaves they need and runs one Stand_In that answers for
 * them until a signal ends it. The arguments are settled before the folder is read, and a port
 * that was not given stays an empty optional for the plan. Serve_Command publishes its local
 * Stand_In in running_stand_in, because Stop_Serving takes no argument and has no other way to
 * reach it.
 */
#include "cli/Cli_Serve.h"

#include "cli/Cli_Modbus_Rules.h"
#include "modbus/Modbus_Stand_In.h"
#include "platform/Interrupt.h"

#include <atomic>
#include <cstdio>

namespace {

using namespace Modbus_Slaves;

const char Serve_Usage[] = "usage: tessera-cli serve FOLDER [--address A] [--port P]\n";

int Serve_Usage_Error()
{
    std::fputs(Serve_Usage, stderr);
    return 2;
}

std::atomic<Stand_In *> running_stand_in{nullptr};

// Only what a signal handler may do: Stop sets a flag and signals a wake socket.
void Stop_Serving()
{
    if (Stand_In *stand_in = running_stand_in.load())
        stand_in->Stop();
}

} // namespace

int Serve_Command(const QStringList &args)
{
    QString folder;
    QString address = QStringLiteral("127.0.0.1");
    bool address_given = false;
    std::optional<std::uint16_t> port;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        long long value = 0;
        if (arg == QLatin1String("--address")) {
            if (address_given || i + 1 >= args.size())
                return Serve_Usage_Error();
            address = args[++i];
            address_given = true;
        } else if (arg == QLatin1String("--port")) {
            // The optional itself tells whether --port was seen, so "--port 0" counts as given and
            // a second --port is refused. The size test stands before ++i, which would otherwise
            // index past the list.
            if (port || i + 1 >= args.size() || !Cli::Read_Argument(args[++i], 0, 65535, value))
                return Serve_Usage_Error();
            port = std::uint16_t(value);
        } else if (folder.isEmpty() && !arg.startsWith(u'-')) {
            folder = arg;
        } else {
            return Serve_Usage_Error();
        }
    }
    if (folder.isEmpty())
        return Serve_Usage_Error();

    Config::Modbus_Rules_Data data;
    QString file;
    if (!Cli::Load_Modbus_Rules(folder, data, file))
        return 1;
    const std::vector<Rule_Request> read = Read_Requests(data);
    const std::vector<Rule_Request> write = Write_Requests(data);
    const Stand_In_Plan plan = Plan_Stand_In(read, write, port);
    // Notes are warnings and do not end the command; an error from Open does.
    for (const QString &note : plan.Notes)
        Cli::Print_Problem(file, 0, "warning", note);

    Stand_In stand_in(plan, [](const QString &line) { Cli::Print_Line(line); });
    const QString error = stand_in.Open(address);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tessera-cli: %s\n", error.toUtf8().constData());
        return 1;
    }
    QStringList ports;
    for (const std::uint16_t p : stand_in.Ports())
        ports << QString::number(p);
    Cli::Print_Line(
        QStringLiteral("serving on %1, port %2; Ctrl+C ends").arg(address, ports.join(QStringLiteral(", "))));

    // Published before the catcher exists and cleared after its block ends, so a handler called
    // within that block finds a live object.
    running_stand_in.store(&stand_in);
    {
        const Interrupt_Catcher catcher(Stop_Serving);
        stand_in.Serve();
    }
    running_stand_in.store(nullptr);
    Cli::Print_Line(QStringLiteral("stopped"));
    return 0;
}
