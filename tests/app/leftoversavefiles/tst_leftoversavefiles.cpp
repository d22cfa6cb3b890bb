// A save that was interrupted leaves its temporary file beside the file it was writing. The next
// start of the real program removes such leftovers of its own saves, and nothing else: a user's
// file that merely looks like one stays.

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_LeftoverSaveFiles : public QObject
{
    Q_OBJECT

private slots:
    void killedSavesAreCleanedUpAtNextStart();
};

static bool writeFile(const QString &fileName, const QByteArray &contents = "partial")
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size();
}

static QByteArray contentsOf(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files in dir whose names start with prefix, other than prefix itself.
static QStringList filesBeside(const QString &dir, const QString &prefix)
{
    QStringList result;
    for (const QString &name :
        QDir(dir).entryList({ prefix + ".*" }, QDir::Files | QDir::Hidden | QDir::System))
        result << QDir(dir).filePath(name);
    return result;
}

// The program is killed as a save into dir is about to put its file in place.
static void killSavesInto(VeltranixProcess &app, const QString &dir)
{
    app.injectSaveFailure("VX_KILLING_RENAME_DIR", dir);
}

static WidgetLocator inDialog(const QString &name)
{
    return WidgetLocator::modalDialog().named(name);
}

void tst_LeftoverSaveFiles::killedSavesAreCleanedUpAtNextStart()
{
    VeltranixProcess app;
    const QString settingsDir = QFileInfo(app.userSettingsFile()).path();
    const QString resources = settingsDir + "/veltranix";
    const QString mimeTypes = resources + "/mimetypes";
    const QString tools = resources + "/externaltools";

    // What users keep beside these files, whatever its name (six letters after the file's name
    // among them), another program's file, and a link whose target lies elsewhere.
    const QStringList others { settingsDir + "/Veltranix.ini.backup",
        settingsDir + "/Veltranix.ini.before", settingsDir + "/Veltranix.ini.QxWvTz",
        settingsDir + "/Veltranix.ini.old", tools + "/mytool.xml.backup",
        tools + "/unknown.xml.AbCdEf", mimeTypes + "/modifiedmimetypes.xml.backup",
        resources + "/notes.xml.before", settingsDir + "/Other.ini.AbCdEf" };
    for (const QString &f : others)
        QVERIFY(writeFile(f));
    // A MIME type save killed at its last step, where the program keeps that file.
    {
        VeltranixProcess killed(app.settingsPath());
        killSavesInto(killed, mimeTypes);
        QVERIFY2(killed.start(), qPrintable(killed.errorString()));
        QVERIFY2(killed.triggerMenu("Tools/Options..."), qPrintable(killed.errorString()));
        QVERIFY2(killed.waitForModalDialog("Options"), qPrintable(killed.errorString()));
        QVERIFY(killed.selectItem(WidgetLocator::modalDialog().ofClass("QListView"), "Environment"));
        QVERIFY(killed.selectTab(WidgetLocator::modalDialog().ofClass("QTabWidget"), "MIME Types"));
        QVERIFY2(killed.selectItem(inDialog("mimeTypesTableView"), "application/octet-stream"),
            qPrintable(killed.errorString()));
        QVERIFY2(killed.setFocus(inDialog("patternsLineEdit")), qPrintable(killed.errorString()));
        QVERIFY(killed.pressKeys("End"));
        QVERIFY(killed.typeText(";*.killed"));
        QVERIFY(killed.answerDialog("Ok"));
        QCOMPARE(killed.waitForExit(), -1);
    }
    const QStringList mimeLeftovers = filesBeside(mimeTypes, "modifiedmimetypes.xml");
    QCOMPARE(mimeLeftovers.size(), 2); // with the user's backup
    QVERIFY(!QFileInfo::exists(mimeTypes + "/modifiedmimetypes.xml"));

    // A tool save killed so; the start before it removed the MIME type leftover.
    {
        VeltranixProcess killed(app.settingsPath());
        killSavesInto(killed, tools);
        QVERIFY2(killed.start(), qPrintable(killed.errorString()));
        QVERIFY2(killed.triggerMenu("Tools/External/Configure..."),
            qPrintable(killed.errorString()));
        QVERIFY2(killed.waitForModalDialog("Options"), qPrintable(killed.errorString()));
        QVERIFY2(killed.selectItem(inDialog("toolTree"), "Show Date and Time"),
            qPrintable(killed.errorString()));
        QVERIFY2(killed.setFocus(inDialog("arguments")), qPrintable(killed.errorString()));
        QVERIFY(killed.pressKeys("Ctrl+A"));
        QVERIFY(killed.typeText("+%Y"));
        QVERIFY(killed.pressKeys("Tab"));
        QVERIFY(killed.answerDialog("Ok"));
        QCOMPARE(killed.waitForExit(), -1);
    }
    QCOMPARE(filesBeside(mimeTypes, "modifiedmimetypes.xml"),
        QStringList(mimeTypes + "/modifiedmimetypes.xml.backup"));
    const QStringList leftovers = filesBeside(tools, "date.xml");
    QCOMPARE(leftovers.size(), 1);
    QVERIFY(!QFileInfo::exists(tools + "/date.xml"));

    QVERIFY(writeFile(tools + "/mytool.xml", "<externaltool/>"));
    QTemporaryDir elsewhere;
    const QString linkTarget = elsewhere.filePath("precious.txt");
    QVERIFY(writeFile(linkTarget, "keep me"));
    // Names as the killed save gave, with other random letters.
    const QString named = leftovers.first().chopped(6);
    const QString link = named.left(named.lastIndexOf("/date.xml")) + "/mytool.xml"
        + named.mid(named.lastIndexOf("/date.xml") + QString("/date.xml").size()) + "LnK1nK";
    QVERIFY(QFile::link(linkTarget, link));

    // The next start removes it.
    VeltranixProcess first(app.settingsPath());
    QVERIFY2(first.start(), qPrintable(first.errorString()));
    QTRY_VERIFY2(!QFile::exists(leftovers.first()), qPrintable(leftovers.first()));

    // Another instance that runs on these settings may be saving right now: a second start
    // then leaves everything alone.
    const QString whileRunning = named + "RuNn1n";
    QVERIFY(writeFile(whileRunning));
    VeltranixProcess second(app.settingsPath());
    QVERIFY2(second.start(), qPrintable(second.errorString()));
    QVERIFY(second.closeMainWindow());
    QCOMPARE(second.waitForExit(), 0);
    QVERIFY(QFile::exists(whileRunning));
    first.kill();

    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QTRY_VERIFY2(!QFile::exists(whileRunning), qPrintable(whileRunning));
    for (const QString &f : others)
        QVERIFY2(QFile::exists(f), qPrintable(f));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentsOf(linkTarget), QByteArray("keep me"));
    QCOMPARE(contentsOf(tools + "/mytool.xml"), QByteArray("<externaltool/>"));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_LeftoverSaveFiles)
#include "tst_leftoversavefiles.moc"
