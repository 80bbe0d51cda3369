/*
 * Runs the reachability check against a scripted echo client and a clock that moves only when
 * told, so a check lasting over five seconds of clock time finishes without real waiting. A script
 * maps the number of each request to its outcome, and the client records what it was asked to
 * send. The tests then compare the verdict, ping_res, the number of requests and the time on the
 * clock.
 */
#include "update/Reachability_Check.h"

#include "Fake_Clock.h"
#include "Fake_Icmp_Echo.h"

#include <gtest/gtest.h>

#include <vector>

using Step = Fake_Icmp_Echo::Step;

namespace {

const QString Loopback = QStringLiteral("127.0.0.1");

struct Check_Run
{
    // The clock is declared first because the two members below are built from it. Both must get
    // the same one: the client's time-outs have to count towards the check's limit.
    Fake_Clock clock;
    Fake_Icmp_Echo echo{clock};
    Reachability_Check check{echo, clock};
    int pumps = 0;

    bool Run(std::function<Step(int)> script)
    {
        echo.script = std::move(script);
        return check.Send_Ping(Loopback, [this] { ++pumps; });
    }
};

} // namespace

TEST(Reachability_Check, The_Last_Outcome_Decides_Within_The_Limit)
{
    // A time-out costs 400 ms and the pause after it 10 ms, so request 13 starts at 12 * 410 =
    // 4920 ms and ends at 5320 ms, past the limit. Empty replies take no time, so only the pauses
    // move the clock, which explains the wide range up to 600 requests.
    const struct Case
    {
        const char *name;
        std::function<Step(int)> script;
        bool reachable;
        int ping_res;
        int min_requests;
        int max_requests;
    } cases[] = {
        {"answering at once: two requests", [](int) { return Step::Reply; }, true, 1, 2, 2},
        {"never answering: one request after another past 5000 ms", [](int) { return Step::Timeout; }, false, 2, 12,
         13},
        {"first answered, the rest not: the last outcome counts",
         [](int n) { return n == 0 ? Step::Reply : Step::Timeout; }, false, 2, 12, 14},
        {"every other answered: two answers end it", [](int n) { return n % 2 == 0 ? Step::Reply : Step::Timeout; },
         true, 1, 3, 3},
        {"a reply without data counts as no answer", [](int) { return Step::Empty_Reply; }, false, 2, 12, 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Check_Run run;
        EXPECT_EQ(run.Run(c.script), c.reachable);
        EXPECT_EQ(run.check.ping_res, c.ping_res);
        EXPECT_GE(run.echo.Requests(), c.min_requests);
        EXPECT_LE(run.echo.Requests(), c.max_requests);
        // Running out of time is an ordinary negative result, not an error.
        EXPECT_FALSE(run.check.Ended_By_Error());
        if (c.reachable)
            EXPECT_LT(run.clock.now, 5000);
        else
            EXPECT_GT(run.clock.now, 5000);
        // Every request goes to the host with the host's text as its data and a 400 ms time-out,
        // and the window is served in every pause.
        for (int n = 0; n < run.echo.Requests(); ++n) {
            EXPECT_EQ(run.echo.hosts[n], Loopback);
            EXPECT_EQ(run.echo.datas[n], QByteArray("127.0.0.1"));
            EXPECT_EQ(run.echo.timeouts[n], 400);
        }
        // A lower bound only, because the fake client also calls a waiting callback it is handed,
        // inside the request.
        EXPECT_GE(run.pumps, run.echo.Requests());
    }
}

TEST(Reachability_Check, A_Time_Out_Takes_Its_Full_400_Ms_Then_One_Pause)
{
    Check_Run run;
    std::vector<qint64> sent_at;
    // The hook runs before the fake client moves the clock for the time-out, so it notes the
    // moment of sending.
    run.echo.during_request = [&](int) { sent_at.push_back(run.clock.now); };
    run.Run([](int) { return Step::Timeout; });
    ASSERT_EQ(sent_at.size(), 13u);
    for (std::size_t n = 0; n < sent_at.size(); ++n)
        EXPECT_EQ(sent_at[n], static_cast<qint64>(n) * 410);
}

TEST(Reachability_Check, An_Error_Ends_It_With_Ping_Res_As_It_Stood)
{
    const struct Case
    {
        const char *name;
        std::function<Step(int)> script;
        // ping_res keeps what the last completed request left: 0 before any, 1 after an answer, 2
        // after a time-out. The failed request still counts in the number of requests.
        int ping_res;
        int requests;
        Echo_Outcome::Kind error;
    } cases[] = {
        {"no socket before any request", [](int) { return Step::No_Socket; }, 0, 1, Echo_Outcome::Kind::No_Socket},
        {"no socket after one time-out", [](int n) { return n == 0 ? Step::Timeout : Step::No_Socket; }, 2, 2,
         Echo_Outcome::Kind::No_Socket},
        {"no socket after one answer", [](int n) { return n == 0 ? Step::Reply : Step::No_Socket; }, 1, 2,
         Echo_Outcome::Kind::No_Socket},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Check_Run run;
        // The verdict is false even in the case where ping_res stays 1, so ping_res alone does not
        // tell whether the host was reachable.
        EXPECT_FALSE(run.Run(c.script));
        EXPECT_EQ(run.check.ping_res, c.ping_res);
        EXPECT_EQ(run.echo.Requests(), c.requests);
        EXPECT_TRUE(run.check.Ended_By_Error());
        EXPECT_EQ(run.check.Error().Result, c.error);
    }

    // A text that is not a dotted address, a name above all, is refused before any request:
    // nothing is ever looked up.
    for (const char *host : {"localhost", "127.0.0.300", "127.0.0", ""}) {
        SCOPED_TRACE(host);
        Check_Run run;
        // The client would answer anything, so a refusal can only come from the check of the
        // address text.
        run.echo.script = [](int) { return Step::Reply; };
        EXPECT_FALSE(run.check.Send_Ping(QString::fromLatin1(host)));
        EXPECT_EQ(run.echo.Requests(), 0);
        EXPECT_EQ(run.check.ping_res, 0);
        EXPECT_EQ(run.check.Error().Result, Echo_Outcome::Kind::Bad_Address);
    }

    // The next check starts afresh.
    Check_Run run;
    run.Run([](int) { return Step::No_Socket; });
    // The same check object runs again, so the error of the first run must be cleared. The client
    // goes on counting, and this script gets numbers from 1, which it ignores.
    run.echo.script = [](int) { return Step::Reply; };
    EXPECT_TRUE(run.check.Send_Ping(Loopback));
    EXPECT_FALSE(run.check.Ended_By_Error());
}
