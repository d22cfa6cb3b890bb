// The thread-checked build must see races in our own code also where Qt carries it: code
// inlined into QtConcurrent's task, into a future's result store and into the copy that a
// queued connection makes of a signal's argument is compiled into our binaries, and a slot
// runs below Qt's own frames. A suppression that names those templates, or a Qt frame below
// our code, hides real races in it. Each case below makes one real race of such a kind; the
// suite passes only when the checker reports all of them (the test's regular expression), so
// a suppression file that hides one fails it.
//
// The two sides meet through relaxed atomics, which order nothing: the race is the same
// whichever thread comes first, and no lock of Qt's (which the checker cannot see) or of ours
// lies between the two accesses.

#include <QFutureInterface>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>

struct RaceProbePayload
{
    int value = 0;
};
Q_DECLARE_METATYPE(RaceProbePayload)

// Globals, so that the report names each location.
int raceProbePoolValue = 0;
RaceProbePayload raceProbeResult;
RaceProbePayload raceProbePayload;
int raceProbeSlotValue = 0;

namespace {

// One side has made its access; the other makes its own, then lets the first go on.
class Handshake
{
public:
    void arrive() { m_arrived.store(true, std::memory_order_relaxed); }
    bool waitForArrival() const { return spinFor(m_arrived); }
    void release() { m_released.store(true, std::memory_order_relaxed); }
    bool waitForRelease() const { return spinFor(m_released); }

private:
    static bool spinFor(const std::atomic<bool> &flag)
    {
        QDeadlineTimer deadline(10000);
        while (!flag.load(std::memory_order_relaxed)) {
            if (deadline.hasExpired())
                return false;
            QThread::yieldCurrentThread();
        }
        return true;
    }

    std::atomic<bool> m_arrived { false };
    std::atomic<bool> m_released { false };
};

} // namespace

class RaceProbeEmitter : public QObject
{
    Q_OBJECT

signals:
    void payloadReady(const RaceProbePayload &payload);
};

class tst_TsanProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void poolTaskWritesWhatTheGuiThreadReads();
    void futureResultCopiesWhatTheGuiThreadWrites();
    void queuedPayloadCopiesWhatTheGuiThreadWrites();
    void queuedSlotReadsWhatAPoolTaskWrites();
};

void tst_TsanProbe::initTestCase()
{
    qRegisterMetaType<RaceProbePayload>();
}

void tst_TsanProbe::poolTaskWritesWhatTheGuiThreadReads()
{
    Handshake handshake;
    QFuture<bool> task = QtConcurrent::run([&handshake] {
        raceProbePoolValue = 42;
        handshake.arrive();
        return handshake.waitForRelease();
    });
    QVERIFY(handshake.waitForArrival());
    const int seen = raceProbePoolValue;
    handshake.release();
    QVERIFY(task.result());
    QCOMPARE(seen, 42);
}

void tst_TsanProbe::futureResultCopiesWhatTheGuiThreadWrites()
{
    Handshake handshake;
    QFuture<bool> task = QtConcurrent::run([&handshake] {
        QFutureInterface<RaceProbePayload> fi;
        fi.reportStarted();
        // Stored by reference: the store copies the value.
        fi.reportResult(raceProbeResult);
        fi.reportFinished();
        handshake.arrive();
        return handshake.waitForRelease();
    });
    QVERIFY(handshake.waitForArrival());
    raceProbeResult.value = 7;
    handshake.release();
    QVERIFY(task.result());
}

void tst_TsanProbe::queuedPayloadCopiesWhatTheGuiThreadWrites()
{
    RaceProbeEmitter emitter;
    int received = -1;
    connect(
        &emitter, &RaceProbeEmitter::payloadReady, this,
        [&received](const RaceProbePayload &payload) { received = payload.value; },
        Qt::QueuedConnection);
    Handshake handshake;
    raceProbePayload.value = 3;
    QFuture<bool> task = QtConcurrent::run([&emitter, &handshake] {
        // Emitted by reference: the queued connection copies the value on this thread.
        emit emitter.payloadReady(raceProbePayload);
        handshake.arrive();
        return handshake.waitForRelease();
    });
    QVERIFY(handshake.waitForArrival());
    raceProbePayload.value = 5;
    handshake.release();
    QVERIFY(task.result());
    QTRY_VERIFY(received != -1);
}

void tst_TsanProbe::queuedSlotReadsWhatAPoolTaskWrites()
{
    Handshake handshake;
    QFuture<bool> task = QtConcurrent::run([&handshake] {
        raceProbeSlotValue = 9;
        handshake.arrive();
        return handshake.waitForRelease();
    });
    QVERIFY(handshake.waitForArrival());
    // Delivered by the event loop, below QObject::event.
    int seen = -1;
    QMetaObject::invokeMethod(
        this, [&seen] { seen = raceProbeSlotValue; }, Qt::QueuedConnection);
    QTRY_COMPARE(seen, 9);
    handshake.release();
    QVERIFY(task.result());
}

QTEST_GUILESS_MAIN(tst_TsanProbe)

#include "tst_tsanprobe.moc"
