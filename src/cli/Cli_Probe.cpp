/*
 * Sends the read requests of a folder's Modbus rules to their slaves and reports what came back.
 * Probe_Command loads the rules, picks the requests and hands them to a Read_Test, whose callback
 * prints each result in text mode; the failures on standard error, the counts and the JSON object
 * are made from the returned results afterwards. The signal handler reaches the test through
 * running_test, so the pointer is set before the handlers are installed and cleared after the
 * former ones are back.
 */
#include "cli/Cli_Probe.h"

#include "cli/Cli_Modbus_Rules.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "config/Par_Gen_Vocabulary.h"
#include "config/Problem_Output.h"
#include "language/UI_Texts.h"
#include "modbus/Modbus_Read_Test.h"
#include "modbus/Modbus_Result_Text.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>

namespace {

using namespace Modbus_Slaves;

const char Probe_Usage[] = "usage: tessera-cli probe FOLDER [--rule N]... [--timeout MS] [--json]\n";

int Probe_Usage_Error()
{
    std::fputs(Probe_Usage, stderr);
    return 2;
}

// Interrupting a probe stops it: the pending request ends and the rules left are not sent.
std::atomic<Read_Test *> running_test{nullptr};

// Has C linkage because it is handed to sigaction. The pointer is loaded once, so the object
// tested is the one stopped; while no probe runs it is null and the signal does nothing here.
extern "C" void Stop_Probe(int)
{
    if (Read_Test *test = running_test.load())
        test->Stop();
}

// Fixed words for the JSON output, apart from the message text, which comes from UI_Texts. A
// script should compare these.
const char *Outcome_Name(Outcome_Kind kind)
{
    switch (kind) {
    case Outcome_Kind::Waiting:
        return "waiting";
    case Outcome_Kind::Answered:
        return "answered";
    case Outcome_Kind::Exception:
        return "exception";
    case Outcome_Kind::No_Answer:
        return "no_answer";
    case Outcome_Kind::Refused:
        return "refused";
    case Outcome_Kind::Connect_Failed:
        return "connection_failed";
    case Outcome_Kind::Wrong_Answer:
        return "wrong_answer";
    case Outcome_Kind::Not_Sent:
        return "not_sent";
    case Outcome_Kind::Stopped:
        return "stopped";
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return "";
}

// The cell to look at first: the one an exception points to, else the slave's address.
const char *Outcome_Column(const Read_Outcome &outcome)
{
    namespace A = Config::Modbus_Attribute;
    std::size_t column = A::IP_Address;
    if (outcome.Kind == Outcome_Kind::Exception) {
        // Codes of the Modbus protocol: 1 is a function the slave does not support, 2 an address
        // it does not have, 3 a value such as the count that it does not accept, 11 a device
        // behind a gateway that did not respond. Other codes stay with the slave's address.
        switch (outcome.Exception_Code) {
        case 1:
            column = A::Type;
            break;
        case 2:
            column = A::Address;
            break;
        case 3:
            column = A::NPoint;
            break;
        case 11:
            column = A::Slave_ID;
            break;
        default:
            break;
        }
    } else if (outcome.Kind == Outcome_Kind::Refused) {
        column = A::Port;
    }
    return Config::Modbus_Vocabulary::Attribute_Name[column];
}

QJsonObject Result_Json(const Rule_Result &r, const UI_Texts &texts)
{
    const Rule_Request &q = r.Request;
    QJsonObject request{
        {QStringLiteral("address"), Address_Text(q.Address)},
        {QStringLiteral("port"), q.Port},
        {QStringLiteral("slave_id"), q.Slave_ID},
        {QStringLiteral("function_code"), q.Function_Code},
        {QStringLiteral("start"), q.Start},
        {QStringLiteral("register_number"), Register_Number(q.Table(), q.Start)},
        {QStringLiteral("count"), q.Count},
    };
    QJsonObject o{
        {QStringLiteral("rule"), q.Rule},
        {QStringLiteral("mnemonic"), q.Mnemonic},
        {QStringLiteral("enabled"), q.Enabled},
        {QStringLiteral("request"), request},
        {QStringLiteral("outcome"), QLatin1String(Outcome_Name(r.Outcome.Kind))},
        {QStringLiteral("message"), Outcome_Text(r.Outcome, texts)},
        {QStringLiteral("elapsed_ms"), r.Outcome.Elapsed_Ms},
    };
    // The exception keys appear only with an exception, and the values, position and bytes only
    // with an answer, so a reader has to look at "outcome" first.
    if (r.Outcome.Kind == Outcome_Kind::Exception) {
        o.insert(QStringLiteral("exception_code"), r.Outcome.Exception_Code);
        o.insert(QStringLiteral("exception_name"), Exception_Name(r.Outcome.Exception_Code));
    }
    if (r.Outcome.Kind == Outcome_Kind::Answered) {
        QJsonArray values;
        for (const std::uint16_t v : r.Outcome.Values)
            values.append(int(v));
        QJsonArray bytes;
        for (const std::uint8_t b : r.Bytes)
            bytes.append(int(b));
        o.insert(QStringLiteral("values"), values);
        o.insert(QStringLiteral("position"), q.Position);
        o.insert(QStringLiteral("bytes"), bytes);
    }
    return o;
}

void Print_Result(const Rule_Result &r, const UI_Texts &texts)
{
    const Rule_Request &q = r.Request;
    Cli::Print_Line(QStringLiteral("rule %1%2: %3")
                        .arg(Rule_Text(q), q.Enabled ? QString() : QStringLiteral(" (not enabled)"), Request_Text(q)));
    QString outcome = QStringLiteral("  ") + Outcome_Text(r.Outcome, texts);
    // A rule that was not sent or was stopped has no response time worth showing.
    if (r.Outcome.Kind != Outcome_Kind::Not_Sent && r.Outcome.Kind != Outcome_Kind::Stopped)
        outcome += QStringLiteral(" (%1 ms)").arg(r.Outcome.Elapsed_Ms);
    Cli::Print_Line(outcome);
    if (r.Outcome.Kind == Outcome_Kind::Answered) {
        Cli::Print_Line(QStringLiteral("  ") + Values_Text(q, r.Outcome.Values));
        Cli::Print_Line(QStringLiteral("  ") + Bytes_Text(q, r.Bytes));
    }
}

} // namespace

int Probe_Command(const QStringList &args)
{
    QString folder;
    std::vector<long long> picked;
    long long timeout = 0;
    bool timeout_given = false;
    bool json = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        long long value = 0;
        if (arg == QLatin1String("--rule")) {
            // The test for a following argument comes first, because ++i steps onto it and the
            // loop then goes on behind it. The upper bound here is only a rough one; the number of
            // rules is known after loading.
            if (i + 1 >= args.size() || !Cli::Read_Argument(args[++i], 1, 1 << 30, value))
                return Probe_Usage_Error();
            // Numbers are kept in the order given and repeats are not removed, so --rule 2 --rule
            // 2 puts the rule into the list twice.
            picked.push_back(value);
        } else if (arg == QLatin1String("--timeout")) {
            // The limit of 600000 ms is ten minutes and also makes the later conversion to int
            // exact. Unlike --rule, this option may be given once.
            if (timeout_given || i + 1 >= args.size() || !Cli::Read_Argument(args[++i], 1, 600000, timeout))
                return Probe_Usage_Error();
            timeout_given = true;
        } else if (arg == QLatin1String("--json") && !json) {
            json = true;
        } else if (folder.isEmpty() && !arg.startsWith(u'-')) {
            folder = arg;
        } else {
            return Probe_Usage_Error();
        }
    }
    if (folder.isEmpty())
        return Probe_Usage_Error();

    Config::Modbus_Rules_Data data;
    QString file;
    if (!Cli::Load_Modbus_Rules(folder, data, file))
        return 1;
    const UI_Texts texts;
    // What the check refuses is listed as failed, never sent.
    const std::vector<Rule_Request> all = Read_Requests(data, &texts);
    std::vector<Rule_Request> rules;
    // Without --rule only the enabled rules are tested. A rule picked by number is tested even
    // when it is not enabled, and the text output marks it so.
    if (picked.empty()) {
        for (const Rule_Request &r : all)
            if (r.Enabled)
                rules.push_back(r);
    } else {
        for (const long long n : picked) {
            // Guards the index below: rule numbers count from 1, so with 5 rules number 5 reads
            // all[4] and number 6 ends here with the code for a wrong command line.
            if (n > static_cast<long long>(all.size())) {
                Cli::Print_Problem(
                    file, 0, "error",
                    QStringLiteral("there is no read rule %1: Modbus_Read has %2 rows").arg(n).arg(all.size()));
                return 2;
            }
            rules.push_back(all[std::size_t(n - 1)]);
        }
    }

    // The gateway's own time-out unless another is asked for.
    bool from_file = false;
    const QString par_gen = QDir(folder).filePath(QString::fromUtf8(Config::Par_Gen_Words::File_Name));
    // A given --timeout sets both time-outs to the same value, and the configuration is then not
    // asked, which leaves from_file false.
    const Test_Timeouts timeouts =
        timeout_given ? Test_Timeouts{int(timeout), int(timeout)} : Configured_Timeouts(par_gen, &from_file);
    // With --json standard output must hold nothing but the one object, which carries the time-out
    // and its source itself.
    if (!json)
        Cli::Print_Line(
            QStringLiteral("time-out %1 ms%2")
                .arg(timeouts.Answer_Ms)
                .arg(timeout_given ? QStringLiteral(" (--timeout)")
                     : from_file
                         ? QStringLiteral(" (the Modbus TCP time-out of %1)").arg(QDir::toNativeSeparators(par_gen))
                         : QStringLiteral(" (%1 gives none: the default)").arg(QDir::toNativeSeparators(par_gen))));

    Read_Test test;
    running_test.store(&test);
    // The empty braces zero the structure. Its flags therefore lack SA_RESTART, so a signal can
    // break off a waiting system call instead of having it resumed.
    struct sigaction stop
    {
    };
    stop.sa_handler = Stop_Probe;
    sigemptyset(&stop.sa_mask);
    struct sigaction old_int
    {
    }, old_term{};
    // The former actions are saved, so that an interrupt after the run again does what it did
    // before.
    sigaction(SIGINT, &stop, &old_int);
    sigaction(SIGTERM, &stop, &old_term);
    // Text output shows each rule as its turn comes: the slaves are taken one after the other.
    const std::vector<Rule_Result> results = test.Run(rules, timeouts, [&](std::size_t, const Rule_Result &r) {
        if (!json)
            Print_Result(r, texts);
    });
    // The handlers go back before the pointer is cleared, and both happen while test still exists,
    // so Stop_Probe cannot reach a destroyed object.
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    running_test.store(nullptr);

    int answered = 0;
    for (const Rule_Result &r : results) {
        if (r.Outcome.Kind == Outcome_Kind::Answered) {
            ++answered;
            continue;
        }
        // Everything that was not answered is listed, rules not sent or stopped included, and with
        // --json too, as this goes to standard error.
        Config::Problem problem;
        problem.File = QDir::toNativeSeparators(file);
        problem.Table = QLatin1String(Config::Modbus_Vocabulary::Read_Section);
        // Row is the number of the rule, Line the place of the rule in its file.
        problem.Row = r.Request.Rule;
        problem.Column = QLatin1String(Outcome_Column(r.Outcome));
        problem.Line = r.Request.Line;
        problem.Message = Outcome_Text(r.Outcome, texts);
        std::fputs((Config::Problem_Line(problem) + u'\n').toUtf8().constData(), stderr);
    }
    // Stopped rules are not counted as tested but stay in the total: of 5 results with 2 stopped
    // and 2 answered, tested is 3 and the exit code is 1.
    int tested = 0;
    for (const Rule_Result &r : results)
        tested += r.Outcome.Kind != Outcome_Kind::Stopped ? 1 : 0;
    const QString counted = Count_Text(texts, tested, int(results.size()), answered);
    if (json) {
        QJsonArray list;
        for (const Rule_Result &r : results)
            list.append(Result_Json(r, texts));
        const QJsonObject out{
            {QStringLiteral("file"), QDir::toNativeSeparators(file)},
            {QStringLiteral("rules"), list},
            {QStringLiteral("tested"), tested},
            {QStringLiteral("answered"), answered},
            {QStringLiteral("write_rules_not_sent"), int(data.Write.size())},
            {QStringLiteral("stopped"), test.Stopping()},
            {QStringLiteral("timeout_ms"), timeouts.Answer_Ms},
            {QStringLiteral("timeout_from"), timeout_given ? QStringLiteral("--timeout")
                                             : from_file   ? QStringLiteral("configuration")
                                                           : QStringLiteral("default")},
        };
        const QByteArray bytes = QJsonDocument(out).toJson(QJsonDocument::Indented);
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    } else {
        Cli::Print_Line(counted);
        Cli::Print_Line(texts[973]);
    }
    // Compared with all results, so a stopped probe ends with 1 unless every rule had already
    // answered. With no results 0 equals 0 and the code is 0.
    return answered == int(results.size()) ? 0 : 1;
}
