#include "remotecommand.h"
#include "remotecommandreceiver.h"
#include "remotecommandsender.h"

#include <modulix/pluginmanager.h>
#include <temporarysettings.h>
#include <testplugindirectory.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The sender blocks, so it runs on a worker thread while the receiver serves the event loop of
// the test's thread, as the second and the first instance would. A plain thread that is joined,
// rather than a QFuture, so that thread checkers see the hand-over of the result.
class BackgroundSend
{
public:
    BackgroundSend(const QString &name, const QStringList &options, const QStringList &arguments)
        : m_thread([this, name, options, arguments] {
            RemoteCommandSender sender(name);
            m_ok = sender.send(options, arguments, 5000);
            m_errorString = sender.errorString();
        })
    {
    }
    ~BackgroundSend() { waitForFinished(); }

    void waitForFinished()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool result()
    {
        waitForFinished();
        return m_ok;
    }
    QString errorString()
    {
        waitForFinished();
        return m_errorString;
    }

private:
    bool m_ok = false;
    QString m_errorString;
    std::thread m_thread; // last: starts once the results above exist
};

static QString uniqueName()
{
    return QLatin1String("vx-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

class tst_RemoteCommand : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void noRunningInstance();
    void silentInstanceIsFound();
    void oversizedCommandArrivesInParts();
    void liveInstanceIsNotTakenOver();
    void staleSocketIsReplaced();
    void malformedFrameIsDropped_data();
    void malformedFrameIsDropped();
    void frameInPieces();
    void serverNameDependsOnSettingsLocation();
    void commandReachesPlugins();
};

void tst_RemoteCommand::roundTrip_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("files") << QStringList() << QStringList { "/tmp/a.txt", "/tmp/b c.txt" };
    QTest::newRow("options and non-ASCII") << QStringList { "-color", "#ff0000" }
                                           << QStringList { QString::fromUtf8("/tmp/Größe ß.txt") };
    QTest::newRow("empty") << QStringList() << QStringList();
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QString("/some/rather/long/path/number/%1/file.cpp").arg(i);
    QTest::newRow("large") << QStringList() << many;
}

void tst_RemoteCommand::roundTrip()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, arguments);

    RemoteCommandReceiver receiver;
    const QString name = uniqueName();
    QVERIFY2(receiver.listen(name), qPrintable(receiver.errorString()));
    QSignalSpy received(&receiver, &RemoteCommandReceiver::commandReceived);
    BackgroundSend sent(name, options, arguments);
    QVERIFY(received.wait(5000));
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toStringList(), options);
    QCOMPARE(received.at(0).at(1).toStringList(), arguments);
    sent.waitForFinished();
    QVERIFY2(sent.result(), qPrintable(sent.errorString()));
}

void tst_RemoteCommand::noRunningInstance()
{
    RemoteCommandSender sender(uniqueName());
    QVERIFY(!sender.send({}, { "/tmp/a.txt" }, 2000));
    QVERIFY(!sender.errorString().isEmpty());
    QVERIFY(!sender.instanceFound());
}

// An instance that takes the connection but never confirms is still an instance: the host must
// not start a second IDE on its settings.
void tst_RemoteCommand::silentInstanceIsFound()
{
    const QString name = uniqueName();
    QLocalServer silent;
    QVERIFY(silent.listen(name));
    RemoteCommandSender sender(name);
    QVERIFY(!sender.send({}, { "/tmp/a.txt" }, 300));
    QVERIFY(sender.instanceFound());
    QVERIFY2(sender.errorString().contains("did not answer"), qPrintable(sender.errorString()));
}

// More than one frame may carry: the names go in several commands, each with the options, in
// their order; every frame stays within the receiver's limit.
// A command too large for one frame travels in parts, and arrives as the one command it was:
// the first instance opens the files, and reports their failures, together.
void tst_RemoteCommand::oversizedCommandArrivesInParts()
{
    const QStringList options { "-color", "red" };
    QStringList names;
    for (int i = 0; i < 9000; ++i)
        names << QStringLiteral("/tmp/%1-").arg(i) + QString(400, QLatin1Char('n'));
    QVERIFY(RemoteCommand::encode(options, names).size() > int(RemoteCommand::maxFrameSize));

    const QList<QStringList> parts = RemoteCommandSender::split(options, names);
    QCOMPARE(parts.size(), 2);
    for (const QStringList &part : parts)
        QVERIFY(RemoteCommand::encode(options + QStringList("-vx-more-parts"), part).size()
            <= int(RemoteCommand::maxFrameSize) + 4);
    QVERIFY(RemoteCommandSender::split({}, { QString(3 * 1024 * 1024, 'x') }).isEmpty());

    RemoteCommandReceiver receiver;
    const QString name = uniqueName();
    QVERIFY2(receiver.listen(name), qPrintable(receiver.errorString()));
    QSignalSpy received(&receiver, &RemoteCommandReceiver::commandReceived);
    BackgroundSend sent(name, options, names);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);
    QCOMPARE(received.at(0).at(0).toStringList(), options);
    QCOMPARE(received.at(0).at(1).toStringList(), names);
    QVERIFY2(sent.result(), qPrintable(sent.errorString()));

    // The next command is one of its own.
    BackgroundSend next(name, {}, { "/p/after.cpp" });
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(received.at(1).at(0).toStringList(), QStringList());
    QCOMPARE(received.at(1).at(1).toStringList(), QStringList { "/p/after.cpp" });
    QVERIFY2(next.result(), qPrintable(next.errorString()));
}

void tst_RemoteCommand::liveInstanceIsNotTakenOver()
{
    const QString name = uniqueName();
    RemoteCommandReceiver first;
    QVERIFY(first.listen(name));
    RemoteCommandReceiver second;
    // The probe connection needs the first receiver's event loop to be accepted; the connect
    // itself succeeds at the socket level already.
    QVERIFY(!second.listen(name));
    QVERIFY2(second.errorString().contains("Another instance"), qPrintable(second.errorString()));

    // The first one still gets commands.
    QSignalSpy received(&first, &RemoteCommandReceiver::commandReceived);
    BackgroundSend sent(name, {}, { "/x" });
    QVERIFY(received.wait(5000));
    sent.waitForFinished();
    QVERIFY(sent.result());
}

void tst_RemoteCommand::staleSocketIsReplaced()
{
    // An instance that crashed leaves its socket file behind, with nobody listening.
    const QString name = uniqueName();
    QString path;
    {
        QLocalServer probe;
        QVERIFY(probe.listen(name));
        path = probe.fullServerName();
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    QVERIFY(size_t(encoded.size()) < sizeof(addr.sun_path));
    memcpy(addr.sun_path, encoded.constData(), size_t(encoded.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));

    RemoteCommandReceiver receiver;
    QVERIFY2(receiver.listen(name), qPrintable(receiver.errorString()));
    QSignalSpy received(&receiver, &RemoteCommandReceiver::commandReceived);
    BackgroundSend sent(name, {}, { "/after/crash" });
    QVERIFY(received.wait(5000));
    sent.waitForFinished();
    QVERIFY(sent.result());
}

static QByteArray frameOf(const QByteArray &payload)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << quint32(payload.size());
    return frame + payload;
}

void tst_RemoteCommand::malformedFrameIsDropped_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("oversized frame") << QByteArray::fromHex("ffffffff") + QByteArray(64, 'x');
    QTest::newRow("wrong magic") << frameOf("notmagic");
    // The right magic, then a list that claims two billion entries: must not try to allocate
    // them.
    QTest::newRow("absurd list count") << frameOf(QByteArray::fromHex("56584331"
                                                                      "7fffffff"));
    QTest::newRow("truncated strings") << frameOf(QByteArray::fromHex("56584331"
                                                                      "00000002"
                                                                      "00000010"
                                                                      "0041"));
}

void tst_RemoteCommand::malformedFrameIsDropped()
{
    QFETCH(QByteArray, data);

    const QString name = uniqueName();
    RemoteCommandReceiver receiver;
    QVERIFY(receiver.listen(name));
    QSignalSpy received(&receiver, &RemoteCommandReceiver::commandReceived);

    QLocalSocket bad;
    bad.connectToServer(name);
    QVERIFY(bad.waitForConnected(2000));
    bad.write(data);
    QTRY_COMPARE(bad.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(received.count(), 0);

    // A proper command still comes through afterwards.
    BackgroundSend sent(name, {}, { "/ok" });
    QVERIFY(received.wait(5000));
    sent.waitForFinished();
    QVERIFY(sent.result());
}

void tst_RemoteCommand::frameInPieces()
{
    // Local sockets deliver a frame in whatever pieces they like; only a whole frame counts.
    const QByteArray frame = RemoteCommand::encode({ "-o" }, { "/a", "/b" });
    QStringList options;
    QStringList arguments;
    int consumed = -1;
    bool malformed = true;
    for (int n = 0; n < frame.size(); ++n) {
        QVERIFY2(!RemoteCommand::decode(frame.left(n), &options, &arguments, &consumed, &malformed),
            qPrintable(QString("prefix of %1 bytes").arg(n)));
        QCOMPARE(consumed, 0);
        QVERIFY(!malformed);
    }
    const QByteArray two = frame + RemoteCommand::encode({}, { "/c" });
    QVERIFY(RemoteCommand::decode(two, &options, &arguments, &consumed, &malformed));
    QCOMPARE(consumed, frame.size());
    QCOMPARE(options, QStringList { "-o" });
    QCOMPARE(arguments, (QStringList { "/a", "/b" }));
}

void tst_RemoteCommand::serverNameDependsOnSettingsLocation()
{
    const QString a = RemoteCommand::serverName("/home/x/.config/Corlith/Veltranix.ini");
    QCOMPARE(RemoteCommand::serverName("/home/x/.config/Corlith/Veltranix.ini"), a);
    QVERIFY(RemoteCommand::serverName("/tmp/isolated/Corlith/Veltranix.ini") != a);
    QVERIFY(a.startsWith("veltranix-" + QString::number(::getuid()) + "-"));
    QVERIFY(!a.contains('/'));
}

void tst_RemoteCommand::commandReachesPlugins()
{
    TestKit::TemporarySettings settings;
    TestKit::TestPluginDirectory dir;
    QVERIFY(dir.addPlugin("First"));
    QVERIFY(dir.addPlugin("Second", { "First" }));
    Modulix::PluginManager::setPluginPaths({ dir.path() });
    Modulix::PluginManager::loadPlugins();
    QVERIFY2(
        !Modulix::PluginManager::hasError(), qPrintable(Modulix::PluginManager::errorSummary()));
    qApp->setProperty("testplugin.log", QStringList());

    // Wired as the host program wires it.
    const QString name = RemoteCommand::serverName(settings.settings()->fileName());
    RemoteCommandReceiver receiver;
    QVERIFY(receiver.listen(name));
    connect(&receiver, &RemoteCommandReceiver::commandReceived, this,
        [](const QStringList &options, const QStringList &arguments) {
            Modulix::PluginManager::handleRemoteCommand(options, arguments);
        });
    BackgroundSend sent(name, { "-color", "red" }, { "/p/one.cpp", "/p/two.cpp" });
    const auto remoteCalls
        = [] { return qApp->property("testplugin.log").toStringList().filter(":remote "); };
    QTRY_COMPARE(remoteCalls(),
        (QStringList { "First:remote -color,red|/p/one.cpp,/p/two.cpp",
            "Second:remote -color,red|/p/one.cpp,/p/two.cpp" }));
    sent.waitForFinished();
    QVERIFY(sent.result());
    Modulix::PluginManager::shutdown();
}

QTEST_MAIN(tst_RemoteCommand)
#include "tst_remotecommand.moc"
