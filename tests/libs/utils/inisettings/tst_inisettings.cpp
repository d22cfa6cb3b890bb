#include <utils/inisettings.h>

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using Utils::IniSettings;

class tst_IniSettings : public QObject
{
    Q_OBJECT

private slots:
    void readsAndWritesWhatQtIniDoes_data();
    void readsAndWritesWhatQtIniDoes();
    void handEditedFileReadsAsQtIniDoes();
    void corruptListCountReadsAsInvalid();
    void failedSaveKeepsOldFile();
    void unwritableDirectoryIsNamed();
    void staleLockIsRemoved();
    void unusableLockIsNamed();
    void keysWithEmptyPartsReadInNormalForm();
    void groupsNamedGeneralKeepTheirName_data();
    void groupsNamedGeneralKeepTheirName();
    void readOnlySettingsNeverWrite();

private:
    QVariant readBackWithQtIni(const QString &fileName, const QString &key);

    QTemporaryDir m_dir;
    int m_files = 0;
};

static QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QSettings keeps a parsed file per path for the whole process; a copy under a new name is
// parsed afresh.
QVariant tst_IniSettings::readBackWithQtIni(const QString &fileName, const QString &key)
{
    const QString copy = m_dir.filePath(QStringLiteral("copy%1.ini").arg(++m_files));
    if (!QFile::copy(fileName, copy))
        return QStringLiteral("<copy failed>");
    return QSettings(copy, QSettings::IniFormat).value(key);
}

void tst_IniSettings::readsAndWritesWhatQtIniDoes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("plain") << "MainWindow/Name" << QVariant("hello world");
    QTest::newRow("top level") << "OverrideLanguage" << QVariant("de_DE");
    QTest::newRow("group named General") << "General/OverrideLanguage" << QVariant("fr_FR");
    QTest::newRow("deep key") << "a/b/c/d" << QVariant("deep");
    QTest::newRow("key with blanks and umlauts") << "Grüne Gruppe/ein Schlüssel" << QVariant("x");
    QTest::newRow("key beyond Latin-1") << "Ключ/名前" << QVariant("y");
    QTest::newRow("outer blanks") << "k/blanks" << QVariant("  padded  ");
    QTest::newRow("separators") << "k/sep" << QVariant("a, b; c = d");
    QTest::newRow("quotes and backslashes") << "k/quote" << QVariant("say \"hi\" C:\\dir\\");
    QTest::newRow("at sign") << "k/at" << QVariant("@ByteArray(not bytes)");
    QTest::newRow("non-ASCII") << "k/unicode" << QVariant(QString::fromUtf8("é 中文 ✓"));
    QTest::newRow("control then hex digit") << "k/ctl"
                                            << QVariant(QString("\x01"
                                                                "abc\t\n9"));
    QTest::newRow("empty string") << "k/empty" << QVariant(QString(""));
    QTest::newRow("bytes") << "k/bytes"
                           << QVariant(QByteArray("\0\x01\xff"
                                                  "a=b,c\"\\",
                                  10));
    QTest::newRow("colour") << "MainWindow/Color" << QVariant(QColor(0x12, 0x34, 0x56));
    QTest::newRow("size") << "k/size" << QVariant(QSize(1008, 700));
    QTest::newRow("rect") << "k/rect" << QVariant(QRect(-1, 2, 30, 40));
    QTest::newRow("point") << "k/point" << QVariant(QPoint(5, -6));
    QTest::newRow("int") << "k/int" << QVariant(-42);
    QTest::newRow("bool") << "k/bool" << QVariant(true);
    QTest::newRow("double") << "k/double" << QVariant(2.5);
    QTest::newRow("string list") << "k/list" << QVariant(QStringList { "a", "b, c", " d " });
    QTest::newRow("empty list") << "k/nolist" << QVariant(QStringList());
    QTest::newRow("one-element list") << "k/onelist" << QVariant(QStringList { "only" });
    QTest::newRow("mixed list") << "k/mixed"
                                << QVariant(QVariantList { 1, QByteArray("b"), QSize(1, 2) });
}

// Qt's own INI reader is the reference: whatever it makes of a value after a save and a new
// start, this format makes of it too, reading Qt's file and writing its own.
void tst_IniSettings::readsAndWritesWhatQtIniDoes()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    const QString qtFile = m_dir.filePath(QStringLiteral("qt%1.ini").arg(++m_files));
    {
        QSettings qt(qtFile, QSettings::IniFormat);
        qt.setValue(key, value);
        qt.setValue("Other/neighbour", "n");
    }
    const QVariant expected = readBackWithQtIni(qtFile, key);
    QVERIFY(expected.isValid() || value.toStringList().isEmpty());

    const QSettings::SettingsMap parsed = IniSettings::parse(readAll(qtFile));
    QCOMPARE(parsed.value(key), expected);
    QCOMPARE(parsed.value("Other/neighbour"), QVariant("n"));

    const QString ownFile = m_dir.filePath(QStringLiteral("own%1.ini").arg(++m_files));
    {
        std::unique_ptr<QSettings> own(IniSettings::create(ownFile));
        own->setValue(key, value);
        own->setValue("Other/neighbour", "n");
        own->sync();
        QCOMPARE(own->status(), QSettings::NoError);
    }
    QVERIFY2(readBackWithQtIni(ownFile, key) == expected, readAll(ownFile).constData());
    QCOMPARE(IniSettings::parse(readAll(ownFile)).value(key), expected);
}

// A file written by hand (or by another program) is read as Qt's own reader reads it.
void tst_IniSettings::handEditedFileReadsAsQtIniDoes()
{
    const QByteArray data = "\xEF\xBB\xBF; a comment\r\n"
                            "top = value with blanks  \r\n"
                            "[General]\n"
                            "quoted=\"  kept  \" , second\n"
                            "raw=caf\xC3\xA9\n"
                            "gr\xC3\xBCn=1\n"
                            "[Group%20One]\n"
                            "sub\\key=1\n"
                            "escaped=a\\tb\\x41\\101\n"
                            "no value line\n"
                            "empty=\n"
                            "list=a,b,,c\n"
                            "[%General]\n"
                            "real=yes\n";
    const QString fileName = m_dir.filePath("hand.ini");
    {
        QFile f(fileName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QSettings qt(fileName, QSettings::IniFormat);
    const QSettings::SettingsMap own = IniSettings::parse(data);
    QStringList qtKeys = qt.allKeys();
    qtKeys.sort();
    QVERIFY2(own.keys() == qtKeys, qPrintable(own.keys().join("|") + " <> " + qtKeys.join("|")));
    for (const QString &key : qAsConst(qtKeys))
        QVERIFY2(
            own.value(key) == qt.value(key), qPrintable(key + ": " + qt.value(key).toString()));
}

// A hand-damaged variant list claims more entries than memory can hold (Qt's own reader gives
// up the program there): the value reads as invalid and the other keys as they stand. The
// variants of these files are in the Qt 4.0 stream form, without a null flag.
void tst_IniSettings::corruptListCountReadsAsInvalid()
{
    const QByteArray data = "[General]\n"
                            "list=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n"
                            "small=@Variant(\\0\\0\\0\\t\\0\\0\\0\\0)\n"
                            "other=kept\n";
    const QSettings::SettingsMap own = IniSettings::parse(data);
    QVERIFY(own.contains(QStringLiteral("list")));
    QVERIFY(!own.value(QStringLiteral("list")).isValid());
    QCOMPARE(own.value(QStringLiteral("small")), QVariant(QVariantList()));
    QCOMPARE(own.value(QStringLiteral("other")), QVariant(QStringLiteral("kept")));
}

// A save that cannot be completed (here the file size limit, which binds root as well) keeps
// the complete old file, reports the failure, and the next save that fits goes through.
void tst_IniSettings::failedSaveKeepsOldFile()
{
    const QString fileName = m_dir.filePath("limited/Veltranix.ini");
    std::unique_ptr<QSettings> settings(IniSettings::create(fileName));
    for (int i = 0; i < 20; ++i)
        settings->setValue(QStringLiteral("KeyBindings/%1/ID").arg(i + 1), "Veltranix.Command");
    settings->sync();
    QCOMPARE(settings->status(), QSettings::NoError);
    const QByteArray old = readAll(fileName);
    QVERIFY(old.size() > 100);

    struct rlimit previous;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    settings->setValue("Big/value", QString(8000, QLatin1Char('x')));
    settings->sync();
    const QSettings::Status status = settings->status();
    const QString error = IniSettings::writeError(fileName);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(status, QSettings::AccessError);
    QCOMPARE(readAll(fileName), old);
    QVERIFY2(error.contains("too large", Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(QDir(m_dir.filePath("limited")).entryList(QDir::Files), QStringList("Veltranix.ini"));

    settings->setValue("Big/value", "small again");
    settings->sync(); // status() keeps the first error; the file tells
    QCOMPARE(IniSettings::parse(readAll(fileName)).value("Big/value"), QVariant("small again"));
    QCOMPARE(IniSettings::writeError(fileName), QString());
}

void tst_IniSettings::unwritableDirectoryIsNamed()
{
    const QString blocker = m_dir.filePath("blocker");
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString fileName = blocker + "/Corlith/Veltranix.ini";
    std::unique_ptr<QSettings> settings(IniSettings::create(fileName));
    settings->setValue("a", 1);
    settings->sync();
    QCOMPARE(settings->status(), QSettings::AccessError);
    const QString error = IniSettings::writeError(fileName);
    QVERIFY2(error.contains("blocker is not a directory"), qPrintable(error));
}

// An empty lock file is what a process killed in the middle of a save leaves; QSettings would
// wait half a minute for it in every save.
void tst_IniSettings::staleLockIsRemoved()
{
    const QString fileName = m_dir.filePath("lock/Veltranix.ini");
    QDir().mkpath(m_dir.filePath("lock"));
    {
        QFile lock(fileName + ".lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
    }
    QVERIFY(IniSettings::removeStaleLock(fileName));
    QVERIFY(!QFile::exists(fileName + ".lock"));
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QSettings> settings(IniSettings::create(fileName));
    settings->setValue("a", 1);
    settings->sync();
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(settings->status(), QSettings::NoError);
    QVERIFY(IniSettings::removeStaleLock(fileName)); // nothing there is fine
}

// A hand-edited key with an empty part ("a//b", a lone "/") reads under the name QSettings
// finds it by, and a save writes every key that was read back.
void tst_IniSettings::keysWithEmptyPartsReadInNormalForm()
{
    const QSettings::SettingsMap map
        = IniSettings::parse("\\=lone\n[g]\n\\c=z\na\\\\b=y\nd\\=t\n[%General]\nk=v\n");
    QCOMPARE(map.keys(), QStringList({ "General/k", "g/a/b", "g/c", "g/d" }));
    QCOMPARE(map.value("g/a/b").toString(), QString("y"));
    QCOMPARE(IniSettings::parse(IniSettings::serialize(map)), map);
}

void tst_IniSettings::groupsNamedGeneralKeepTheirName_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("General") << "General/key";
    QTest::newRow("general") << "general/key";
    QTest::newRow("GENERAL, deeper") << "GENERAL/0/key";
}

// A group whose name is "general" in any case is written so that it reads back as that group,
// here and in Qt's reader, not as the top level.
void tst_IniSettings::groupsNamedGeneralKeepTheirName()
{
    QFETCH(QString, key);
    QSettings::SettingsMap map;
    map.insert(key, QStringLiteral("x"));
    map.insert(QStringLiteral("top"), QStringLiteral("t"));
    const QByteArray data = IniSettings::serialize(map);
    QCOMPARE(IniSettings::parse(data), map);
    const QString fileName = m_dir.filePath(QStringLiteral("general%1.ini").arg(++m_files));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QCOMPARE(readBackWithQtIni(fileName, key), QVariant("x"));
    QCOMPARE(readBackWithQtIni(fileName, "top"), QVariant("t"));
}

// A lock that is a directory can be neither taken nor removed; a stale file or none can.
void tst_IniSettings::unusableLockIsNamed()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("Veltranix.ini");
    QCOMPARE(IniSettings::lockError(fileName), QString());
    QFile(fileName + ".lock").open(QIODevice::WriteOnly);
    QCOMPARE(IniSettings::lockError(fileName), QString());
    QVERIFY(QFile::remove(fileName + ".lock"));
    QVERIFY(QDir().mkpath(fileName + ".lock"));
    QCOMPARE(IniSettings::lockError(fileName),
        "The lock file " + fileName + ".lock can neither be taken nor removed.");
}

// Read-only settings read the file, keep what is set in memory, never touch the file or its
// lock, and fail every save with the reason given.
void tst_IniSettings::readOnlySettingsNeverWrite()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("Veltranix.ini");
    const QByteArray contents = "[Kept]\nvalue=42\n";
    {
        QFile f(fileName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    QVERIFY(QDir().mkpath(fileName + ".lock"));
    const QString reason = "The lock is in the way.";
    {
        std::unique_ptr<QSettings> settings(IniSettings::createReadOnly(fileName, reason));
        QCOMPARE(IniSettings::fileName(settings.get()), fileName);
        QCOMPARE(settings->value("Kept/value").toString(), QString("42"));
        settings->setValue("Kept/value", 7);
        settings->setValue("New/key", "x");
        QElapsedTimer timer;
        timer.start();
        settings->sync();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(settings->status(), QSettings::AccessError);
        QCOMPARE(IniSettings::writeError(fileName), reason);
        QCOMPARE(settings->value("Kept/value").toInt(), 7);
    }
    QCOMPARE(readAll(fileName), contents);
    QVERIFY(QFileInfo(fileName + ".lock").isDir());
    // A settings object of the normal kind names its own file.
    std::unique_ptr<QSettings> normal(IniSettings::create(dir.filePath("other.ini")));
    QCOMPARE(IniSettings::fileName(normal.get()), dir.filePath("other.ini"));
}

QTEST_GUILESS_MAIN(tst_IniSettings)
#include "tst_inisettings.moc"
