// Not a suite of its own: tst_testkit runs it and checks which of these functions failed, since
// a watcher that works fails the test it watches.

#include <warningwatcher.h>

#include <QtTest>

#include <thread>

class WarningWatcherProbe : public QObject
{
    Q_OBJECT

private slots:
    void quiet()
    {
        TestKit::WarningWatcher watcher;
        qDebug("debug output is no warning");
    }
    void warns()
    {
        TestKit::WarningWatcher watcher;
        qWarning("boom");
    }
    void critical()
    {
        TestKit::WarningWatcher watcher;
        qCritical("bang");
    }
    void allowedWarning()
    {
        TestKit::WarningWatcher watcher;
        watcher.allow(QRegularExpression("^expected"));
        qWarning("expected and allowed");
    }
    void warnsFromAnotherThread()
    {
        TestKit::WarningWatcher watcher;
        std::thread([] { qWarning("from a worker"); }).join();
    }
    void collects()
    {
        TestKit::WarningWatcher watcher(TestKit::WarningWatcher::Collect);
        qWarning("first");
        qWarning("second");
        QCOMPARE(watcher.warnings(), QStringList({ "first", "second" }));
    }
    void warnsAfterTheWatcherWent()
    {
        {
            TestKit::WarningWatcher watcher;
        }
        qWarning("nobody watches");
    }
};

QTEST_GUILESS_MAIN(WarningWatcherProbe)
#include "warningwatcherprobe.moc"
