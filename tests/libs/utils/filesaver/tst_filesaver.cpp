#include <utils/filesaver.h>
#include <utils/qtcassert.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Utils;

class tst_FileSaver : public QObject
{
    Q_OBJECT

private slots:
    void savesAtomically();
    void failedSaveKeepsOldFile();
    void unopenableTargetFailsAtOnce();
    void softAssertWritesOneLine();
};

static QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void tst_FileSaver::savesAtomically()
{
    QTemporaryDir dir;
    const QString fn = dir.filePath(QLatin1String("a.txt"));
    FileSaver saver(fn);
    QVERIFY(!saver.hasError());
    QVERIFY(saver.write("hello"));
    QVERIFY(!QFile::exists(fn)); // nothing lands before finalize
    QString error;
    QVERIFY2(saver.finalize(&error), qPrintable(error));
    QCOMPARE(readAll(fn), QByteArray("hello"));
}

void tst_FileSaver::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString fn = dir.filePath(QLatin1String("a.txt"));
    {
        QFile f(fn);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        FileSaver saver(fn);
        saver.write("new, but failed");
        QVERIFY(!saver.setResult(false));
        QVERIFY(!saver.finalize());
        QVERIFY(!saver.errorString().isEmpty());
    }
    QCOMPARE(readAll(fn), QByteArray("old"));
    {
        // An unfinished save (no finalize) is dropped too.
        FileSaver saver(fn);
        saver.write("never finalized");
    }
    QCOMPARE(readAll(fn), QByteArray("old"));
}

void tst_FileSaver::unopenableTargetFailsAtOnce()
{
    QTemporaryDir dir;
    FileSaver saver(dir.filePath(QLatin1String("missing/dir/a.txt")));
    QVERIFY(saver.hasError());
    QVERIFY(saver.errorString().contains(QLatin1String("a.txt")));
    QVERIFY(!saver.write("x"));
    QVERIFY(!saver.finalize());
}

static QStringList s_messages;
static void collect(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    s_messages << msg;
}

void tst_FileSaver::softAssertWritesOneLine()
{
    s_messages.clear();
    QtMessageHandler old = qInstallMessageHandler(collect);
    auto f = [](int x) {
        QTC_ASSERT(x > 0, return false);
        return true;
    };
    const bool r = f(0);
    writeAssertLocation("cond", "file.cpp", 12);
    qInstallMessageHandler(old);
    QVERIFY(!r);
    QCOMPARE(s_messages.size(), 2);
    QVERIFY2(s_messages.at(0).startsWith(QLatin1String("\"x > 0\" in file ")), qPrintable(s_messages.at(0)));
    QVERIFY(s_messages.at(0).contains(QLatin1String("tst_filesaver.cpp, line ")));
    QCOMPARE(s_messages.at(1), QLatin1String("\"cond\" in file file.cpp, line 12"));
}

QTEST_GUILESS_MAIN(tst_FileSaver)
#include "tst_filesaver.moc"
