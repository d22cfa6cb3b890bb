// A process that keeps saving settings is killed (SIGKILL) at random moments. After every kill
// both files must be whole and hold what was saved before, and the next start must neither wait
// nor lose anything.

#include "remotecommand.h"

#include <utils/inisettings.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

class tst_SettingsCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLosesNothing();
};

// Every line is blank, a section or a key with a value, and the last one is ended: a cut file
// fails this.
static QString iniDefect(const QByteArray &data)
{
    if (data.isEmpty())
        return QStringLiteral("empty");
    if (!data.endsWith('\n'))
        return QStringLiteral("does not end with a line feed");
    for (const QByteArray &line : data.split('\n')) {
        if (line.isEmpty() || (line.startsWith('[') && line.endsWith(']')) || line.contains('='))
            continue;
        return QStringLiteral("stray line: ") + QString::fromLatin1(line.left(80));
    }
    return QString();
}

struct DatabaseState
{
    QString integrity;
    qlonglong counter = -1;
};

static DatabaseState readDatabase(const QString &fileName)
{
    DatabaseState state;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(fileName);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("PRAGMA integrity_check") && query.next())
                state.integrity = query.value(0).toString();
            if (query.exec("SELECT value FROM settings WHERE key = 'counter'") && query.next())
                state.counter = query.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase("check");
    return state;
}

void tst_SettingsCrash::killedWriterLosesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString iniFile = dir.filePath("Corlith/Veltranix.ini");
    const QString dbFile = dir.filePath("Corlith/Veltranix.db");
    QRandomGenerator random(20261231);
    qlonglong saved = 0; // the last counter both stores confirmed
    int rounds = 0;
    int killedWhileSaving = 0;

    for (; rounds < 200; ++rounds) {
        QProcess writer;
        writer.start(VX_SETTINGS_WRITER, { dir.path() });
        QVERIFY(writer.waitForStarted(10000));

        // Most kills land while the writer saves; some during its start.
        const bool killDuringStart = random.bounded(5) == 0;
        if (!killDuringStart) {
            QElapsedTimer started;
            started.start();
            while (!writer.canReadLine() && started.elapsed() < 10000)
                writer.waitForReadyRead(100);
            const QList<QByteArray> start = writer.readLine().trimmed().split(' ');
            QVERIFY2(start.size() == 4 && start.at(0) == "start",
                qPrintable(QString::fromLatin1(start.join(' ')) + writer.readAllStandardError()));
            QVERIFY2(start.at(1).toLongLong() >= saved,
                qPrintable(QStringLiteral("round %1: INI counter %2 < %3")
                               .arg(rounds)
                               .arg(start.at(1).constData())
                               .arg(saved)));
            QVERIFY2(start.at(2).toLongLong() >= saved,
                qPrintable(QStringLiteral("round %1: database counter %2 < %3")
                               .arg(rounds)
                               .arg(start.at(2).constData())
                               .arg(saved)));
            QVERIFY2(start.at(3).toLongLong() < 2000,
                qPrintable(QStringLiteral("round %1: start took %2 ms")
                               .arg(rounds)
                               .arg(start.at(3).constData())));
            // Into the saving loop, then a random moment in it.
            while (!writer.canReadLine() && started.elapsed() < 10000)
                writer.waitForReadyRead(100);
        }
        QThread::usleep(random.bounded(killDuringStart ? 30000 : 10000));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(10000));

        const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
        // The "saved" line waited for above is still unread, so it is among these.
        QVERIFY2(!lines.contains("error"), qPrintable(writer.readAllStandardError()));
        // The last line may be cut by the kill; the one before it is whole.
        for (int i = lines.size() - 2; i >= 0; --i) {
            if (lines.at(i).startsWith("saved ")) {
                saved = lines.at(i).mid(6).toLongLong();
                ++killedWhileSaving;
                break;
            }
        }

        QFile ini(iniFile);
        if (!ini.exists() && saved == 0)
            continue; // killed before the first save ever
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray data = ini.readAll();
        const QString defect = iniDefect(data);
        QVERIFY2(
            defect.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(rounds).arg(defect)));
        const QSettings::SettingsMap map = Utils::IniSettings::parse(data);
        QVERIFY(map.value("Counter/n").toLongLong() >= saved);
        QVERIFY(map.value("Padding/text").toString().startsWith(QString(6000, 'p')) || saved == 0);

        const DatabaseState db = readDatabase(dbFile);
        QCOMPARE(db.integrity, QString("ok"));
        QVERIFY(db.counter >= saved || (saved == 0 && db.counter == -1));
    }
    QVERIFY(killedWhileSaving > 100);
    QVERIFY(saved > 0);

    // The IDE itself starts on what the last kill left, without waiting, and keeps it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess ide;
    ide.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    ide.start(VX_HOST_EXECUTABLE, { "-settingspath", dir.path() });
    QVERIFY(ide.waitForStarted(10000));
    const QString server = RemoteCommand::serverName(iniFile);
    bool listening = false;
    while (!listening && timer.elapsed() < 10000) {
        QLocalSocket probe;
        probe.connectToServer(server);
        listening = probe.waitForConnected(100);
        if (!listening)
            QTest::qWait(20);
    }
    QVERIFY(listening);
    ::kill(pid_t(ide.processId()), SIGTERM);
    QVERIFY(ide.waitForFinished(10000));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(ide.exitCode(), 0);
    QFile ini(iniFile);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QSettings::SettingsMap map = Utils::IniSettings::parse(ini.readAll());
    QVERIFY(map.value("Counter/n").toLongLong() >= saved);
    QVERIFY(map.contains("MainWindow/WindowGeometry"));
    QVERIFY(readDatabase(dbFile).counter >= saved);
}

QTEST_GUILESS_MAIN(tst_SettingsCrash)
#include "tst_settingscrash.moc"
