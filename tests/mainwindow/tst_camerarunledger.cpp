// The run ledger's rules as a table: each row is a sequence of events of the
// window's camera starts and runs, and what the ledger answers to the last one.
#include "mainwindow/camerarunledger.h"

#include <QtTest>

namespace {
// Turns a stage into the word used in the table. With no default label, compilers can warn when a
// new stage is not handled here; a value outside the list gives "?", which matches no row.
const char *stageName(CameraRunLedger::Stage stage)
{
    switch (stage) {
    case CameraRunLedger::Stage::Idle: return "idle";
    case CameraRunLedger::Stage::Waiting: return "waiting";
    case CameraRunLedger::Stage::Enumerating: return "enumerating";
    case CameraRunLedger::Stage::Running: return "running";
    }
    return "?";
}

// Gives reactions the same treatment, so they can stand among the other text answers of a row.
const char *reactionName(CameraRunLedger::Reaction reaction)
{
    switch (reaction) {
    case CameraRunLedger::Reaction::None: return "none";
    case CameraRunLedger::Reaction::Stale: return "stale";
    case CameraRunLedger::Reaction::Current: return "current";
    }
    return "?";
}
} // namespace

class TestCameraRunLedger : public QObject
{
    Q_OBJECT
private slots:
    // Events: "choose A", "start A", "retry A", "sizes A", "run A", "stop", "drop",
    // "react" (the latest run's reaction), "react-old" (the run before it).
    // Each event writes its answer; the row lists the answers in order.
    void rules_data()
    {
        // Events and answers run in step: one answer per event, with "-" for calls that return
        // nothing. The other two columns are compared once, after the last event.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("stage");

        // Starting leads to enumerating, and accepted sizes lead to running. The 1 is the serial
        // number that the first run receives.
        QTest::newRow("a camera starts and runs")
            << QStringList{"start A", "sizes A", "run A"} << QStringList{"true", "true", "1"} << "A" << "running";
        QTest::newRow("started twice: the second start is refused")
            << QStringList{"start A", "start A"} << QStringList{"true", "false"} << "A" << "enumerating";
        // Choosing the live camera again must not interrupt its picture, so the start is refused
        // and the stage stays at running.
        QTest::newRow("live camera chosen again is not restarted")
            << QStringList{"start A", "sizes A", "run A", "start A"} << QStringList{"true", "true", "1", "false"}
            << "A" << "running";
        QTest::newRow("sizes arrive twice: taken once")
            << QStringList{"start B", "sizes B", "sizes B"} << QStringList{"true", "true", "false"} << "B" << "running";
        // The second start replaces the wanted camera. The late sizes of A are refused and leave
        // the start of B untouched.
        QTest::newRow("sizes of a camera given up since are ignored")
            << QStringList{"start A", "start B", "sizes A", "sizes B"} << QStringList{"true", "true", "false", "true"}
            << "B" << "running";
        QTest::newRow("a failed open of the wanted camera is its full reaction")
            << QStringList{"start A", "sizes A", "run A", "react"} << QStringList{"true", "true", "1", "current"}
            << "A" << "idle";
        // The run belongs to A while B is wanted by now, so its end is reported as stale and B
        // stays the wanted camera.
        QTest::newRow("a late failure of A after B was chosen is stale")
            << QStringList{"start A", "sizes A", "run A", "choose B", "react"}
            << QStringList{"true", "true", "1", "-", "stale"} << "B" << "idle";
        // The first answer uses the reaction up, so a second report of the same end cannot trigger
        // the handling again.
        QTest::newRow("a reaction is taken once")
            << QStringList{"start A", "sizes A", "run A", "react", "react"}
            << QStringList{"true", "true", "1", "current", "none"} << "A" << "idle";
        // Asking with serial 1 after run 2 has begun gives none and does not use up the reaction
        // of run 2, which is still current afterwards.
        QTest::newRow("the reaction of an older run is none")
            << QStringList{"start A", "sizes A", "run A", "drop", "run A", "react-old", "react"}
            << QStringList{"true", "true", "1", "-", "2", "none", "current"} << "A" << "idle";
        // Dropping cancels just the reaction: the stage stays at running, whereas a stop ends in
        // idle.
        QTest::newRow("a dropped reaction (new frame size) is none")
            << QStringList{"start A", "sizes A", "run A", "drop", "react"}
            << QStringList{"true", "true", "1", "-", "none"} << "A" << "running";
        QTest::newRow("stopped by the window: its run's end is stale")
            << QStringList{"start A", "sizes A", "run A", "stop", "react"}
            << QStringList{"true", "true", "1", "-", "stale"} << "A" << "idle";
        // The device is the same in both starts, so its name cannot tell the old end from the new
        // start. The stale answer must also leave the new start at enumerating.
        QTest::newRow("restarted before the old run's end: the old end is stale")
            << QStringList{"start A", "sizes A", "run A", "stop", "start A", "react"}
            << QStringList{"true", "true", "1", "-", "true", "stale"} << "A" << "enumerating";
        QTest::newRow("stopped while sizes are listed: they are ignored")
            << QStringList{"start A", "stop", "sizes A"} << QStringList{"true", "-", "false"} << "A" << "idle";
        QTest::newRow("a retry waits, then starts")
            << QStringList{"retry B", "start B", "sizes B"} << QStringList{"-", "true", "true"} << "B" << "running";
        // Asking whether a retry is due does not begin it: the stage remains waiting until a start
        // follows.
        QTest::newRow("a waiting retry is underway and due for its camera only")
            << QStringList{"retry B", "underway B", "due B", "due A"}
            << QStringList{"-", "true", "true", "false"} << "B" << "waiting";
        QTest::newRow("a choice cancels the retry")
            << QStringList{"retry B", "choose A", "due B"} << QStringList{"-", "-", "false"} << "A" << "idle";
        // The trailing space yields an empty device name, which is refused both as a start and as
        // something underway.
        QTest::newRow("an empty device never starts")
            << QStringList{"start ", "underway "} << QStringList{"false", "false"} << "" << "idle";
    }
    void rules()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, answers);
        QFETCH(QString, wanted);
        QFETCH(QString, stage);

        // Each row gets a fresh ledger, so serial numbers begin at 1 in each.
        CameraRunLedger ledger;
        QStringList got;
        for (const QString &event : events) {
            const QString verb = event.section(QLatin1Char(' '), 0, 0);
            // Takes everything after the first space, so a device name may itself contain spaces;
            // for "stop" it is empty.
            const QString device = event.section(QLatin1Char(' '), 1);
            const auto yes = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
            if (verb == "choose") {
                ledger.choose(device);
                got << "-";
            } else if (verb == "start") {
                got << yes(ledger.beginStart(device));
            } else if (verb == "retry") {
                ledger.scheduleRetry(device);
                got << "-";
            } else if (verb == "due") {
                got << yes(ledger.retryDue(device));
            } else if (verb == "underway") {
                got << yes(ledger.isUnderway(device));
            } else if (verb == "sizes") {
                got << yes(ledger.acceptSizes(device));
            } else if (verb == "run") {
                got << QString::number(ledger.beginRun(device));
            } else if (verb == "stop") {
                ledger.stopped();
                got << "-";
            } else if (verb == "drop") {
                ledger.dropReaction();
                got << "-";
            } else if (verb == "react") {
                got << reactionName(ledger.takeReaction(ledger.runSerial()));
            } else if (verb == "react-old") {
                // Asks with the previous serial: after two runs it is 1, the run already replaced.
                got << reactionName(ledger.takeReaction(ledger.runSerial() - 1));
            } else {
                // QFAIL leaves the function at once, so a mistyped event fails under its own name
                // and not as shifted answers.
                QFAIL(qPrintable("unknown event " + event));
            }
        }
        // Comparing whole lists also catches a missing or surplus answer.
        QCOMPARE(got, answers);
        QCOMPARE(ledger.wanted(), wanted);
        QCOMPARE(QString::fromLatin1(stageName(ledger.stage())), stage);
    }
};

QTEST_MAIN(TestCameraRunLedger)
#include "tst_camerarunledger.moc"
