// A save that was interrupted leaves its temporary file beside the file it was writing. The next
// start of the real program removes such leftovers of its own saves, and nothing else.

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using TestKit::VeltranixProcess;

class tst_LeftoverSaveFiles : public QObject
{
    Q_OBJECT

private slots:
    void nextStartRemovesOwnLeftovers();
};

static bool writeFile(const QString &fileName, const QByteArray &contents = "partial")
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size();
}

void tst_LeftoverSaveFiles::nextStartRemovesOwnLeftovers()
{
    VeltranixProcess app;
    const QString settingsDir = QFileInfo(app.userSettingsFile()).path();
    const QString resources = settingsDir + "/veltranix";
    const QString tools = resources + "/externaltools";
    const QStringList leftovers { settingsDir + "/Veltranix.ini.QxWvTz",
        resources + "/modifiedmimetypes.xml.AbCdEf", tools + "/mytool.xml.KlMnOp" };
    // Look-alikes that are not ours: a user's backup, another program's file, a tool file that
    // never existed, and a link whose target lies elsewhere.
    const QStringList others { settingsDir + "/Veltranix.ini.backup1",
        settingsDir + "/Veltranix.ini.old", resources + "/notes.xml.AbCdEf",
        tools + "/unknown.xml.AbCdEf", settingsDir + "/Other.ini.AbCdEf" };
    for (const QString &f : leftovers + others)
        QVERIFY(writeFile(f));
    QVERIFY(writeFile(tools + "/mytool.xml", "<externaltool/>"));
    QTemporaryDir elsewhere;
    const QString linkTarget = elsewhere.filePath("precious.txt");
    QVERIFY(writeFile(linkTarget, "keep me"));
    const QString link = settingsDir + "/Veltranix.ini.LnKlnK";
    QVERIFY(QFile::link(linkTarget, link));

    // Another instance that runs on these settings may be saving right now: a second start
    // then leaves everything alone.
    VeltranixProcess first(app.settingsPath());
    QVERIFY2(first.start(), qPrintable(first.errorString()));
    const QString whileRunning = settingsDir + "/Veltranix.ini.RuNnIn";
    QVERIFY(writeFile(whileRunning));
    VeltranixProcess second(app.settingsPath());
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    QVERIFY(QFile::exists(whileRunning));
    QVERIFY(second.closeMainWindow());
    QCOMPARE(second.waitForExit(), 0);
    first.kill();

    QVERIFY2(app.start(), qPrintable(app.errorString()));
    for (const QString &f : leftovers + QStringList(whileRunning))
        QVERIFY2(!QFile::exists(f), qPrintable(f));
    for (const QString &f : others)
        QVERIFY2(QFile::exists(f), qPrintable(f));
    QVERIFY(QFileInfo(link).isSymLink());
    QFile target(linkTarget);
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), QByteArray("keep me"));
    QVERIFY(QFile::exists(tools + "/mytool.xml"));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_LeftoverSaveFiles)
#include "tst_leftoversavefiles.moc"
