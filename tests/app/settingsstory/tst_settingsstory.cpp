// What a user sees of the settings handling in the real program: a change saved when the
// session ends, one message when the settings cannot be saved, and a bounded report when many
// files cannot be opened.

#include <veltranixprocess.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/types.h>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_SettingsStory : public QObject
{
    Q_OBJECT

private slots:
    void endOfSessionSavesWhatTheUserChanged();
    void unsavableSettingsAreReportedOnce();
    void unsavableSettingsAreShownBeforeTheExit();
    void unusableLockIsReportedOnce();
    void manyUnopenableFilesGiveOneBoundedBox();
};

static bool writeFile(const QString &fileName, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile f(fileName);
    return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size();
}

// The user resets the interface colour on the "General" page and leaves a dialog open; the
// logout's SIGTERM cancels the dialog, closes the IDE and keeps the change.
void tst_SettingsStory::endOfSessionSavesWhatTheUserChanged()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("Corlith/Veltranix.ini"), "[MainWindow]\nColor=#123456\n"));
    VeltranixProcess app(dir.path());
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    QVERIFY2(app.triggerMenu("Tools/Options..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    QVERIFY2(app.selectItem(WidgetLocator::modalDialog().ofClass("QListView"), "Environment"),
        qPrintable(app.errorString()));
    QVERIFY2(app.click(WidgetLocator::modalDialog().named("resetButton")),
        qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());

    QVERIFY2(app.triggerMenu("Tools/Options..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    QVERIFY(app.processId() > 0);
    ::kill(pid_t(app.processId()), SIGTERM);
    QCOMPARE(app.waitForExit(20000), 0);
    QCOMPARE(app.settingsValue("MainWindow/Color").value<QColor>(), QColor(0x666666));
    QVERIFY(app.settingsValue("MainWindow/WindowGeometry").isValid());
}

// The settings folder is a file: every save fails, the user is told once, in a box that does
// not block the window, naming the file and the reason, and the exit asks nothing more.
void tst_SettingsStory::unsavableSettingsAreReportedOnce()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("Corlith"), "not a folder"));
    VeltranixProcess app(dir.path());
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    const WidgetLocator box = WidgetLocator::anyWindow().ofClass("QMessageBox");
    QVERIFY(!app.exists(box));
    QVERIFY2(app.triggerMenu("File/Save All"), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(box));
    const QJsonObject shown = app.describe(box);
    QCOMPARE(shown.value("title").toString(), QString("Settings Not Saved"));
    QVERIFY(!shown.value("modal").toBool());
    const QJsonArray labels = app.findWidgets(box.ofClass("QLabel"));
    QString text;
    for (const QJsonValue &label : labels)
        text += label.toObject().value("text").toString();
    QVERIFY2(
        text.contains("Your settings cannot be saved to " + dir.filePath("Corlith/Veltranix.ini")
            + ": " + dir.filePath("Corlith") + " is not a directory."),
        qPrintable(text));
    QVERIFY2(app.click(box.ofClass("QPushButton").withText("OK")), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.exists(box));

    QVERIFY(app.triggerMenu("File/Save All"));
    QVERIFY(app.triggerMenu("File/Save All"));
    QVERIFY(!app.exists(box));
    QVERIFY2(app.triggerMenu("File/Exit"), qPrintable(app.errorString()));
    const int exitCode = app.waitForExit(20000);
    QVERIFY2(exitCode == 0, qPrintable(app.standardError().right(3000)));
    QCOMPARE(app.standardError().count("Your settings cannot be saved"), 1);
}

// Leaving before any save was tried: the box comes at the exit, and the IDE waits for it.
void tst_SettingsStory::unsavableSettingsAreShownBeforeTheExit()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("Corlith"), "not a folder"));
    VeltranixProcess app(dir.path());
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(app.triggerMenu("File/Exit"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Settings Not Saved"), qPrintable(app.errorString()));
    QVERIFY2(app.modalDialog().value("text").toString().contains("is not a directory."),
        qPrintable(app.modalDialog().value("text").toString()));
    QVERIFY(app.isRunning());
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(20000), 0);
    QCOMPARE(app.standardError().count("Your settings cannot be saved"), 1);
}

// A directory stands where the settings' lock file goes: the IDE starts on the settings there,
// and the first save tells the user once, in a box that does not block the window, that they
// cannot be saved and why; the file stays as it was.
void tst_SettingsStory::unusableLockIsReportedOnce()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Corlith/Veltranix.ini");
    const QByteArray contents = "[MainWindow]\nColor=#123456\n";
    QVERIFY(writeFile(ini, contents));
    QVERIFY(QDir().mkpath(ini + ".lock"));
    VeltranixProcess app(dir.path());
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    const WidgetLocator box = WidgetLocator::anyWindow().ofClass("QMessageBox");
    QVERIFY2(app.triggerMenu("File/Save All"), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(box));
    const QJsonObject shown = app.describe(box);
    QCOMPARE(shown.value("title").toString(), QString("Settings Not Saved"));
    QVERIFY(!shown.value("modal").toBool());
    QString text;
    for (const QJsonValue &label : app.findWidgets(box.ofClass("QLabel")))
        text += label.toObject().value("text").toString();
    QVERIFY2(text.contains("Your settings cannot be saved to " + ini + ": The lock file " + ini
                 + ".lock can neither be taken nor removed."),
        qPrintable(text));
    QVERIFY2(app.click(box.ofClass("QPushButton").withText("OK")), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.exists(box));
    QVERIFY(app.triggerMenu("File/Save All"));
    QVERIFY(!app.exists(box));
    QVERIFY2(app.triggerMenu("File/Exit"), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(20000), 0);
    QCOMPARE(app.standardError().count("Your settings cannot be saved"), 1);
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), contents);
}

// A second instance hands over 10,000 long names of missing files (more than one command
// carries); the running IDE reports them in one box that fits a screen.
void tst_SettingsStory::manyUnopenableFilesGiveOneBoundedBox()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QStringList names;
    for (int i = 0; i < 10000; ++i)
        names << QDir(app.settingsPath())
                     .filePath(
                         QStringLiteral("missing-%1-").arg(i) + QString(400, QLatin1Char('n')));

    // The names take more room than a command line usually may (a quarter of the stack limit).
    struct rlimit stack;
    QCOMPARE(getrlimit(RLIMIT_STACK, &stack), 0);
    const struct rlimit previous = stack;
    if (stack.rlim_max == RLIM_INFINITY || stack.rlim_max >= 64 * 1024 * 1024)
        stack.rlim_cur = 64 * 1024 * 1024;
    QCOMPARE(setrlimit(RLIMIT_STACK, &stack), 0);
    VeltranixProcess second(app.settingsPath());
    const int secondExit = second.run(names, 30000);
    setrlimit(RLIMIT_STACK, &previous);
    QVERIFY2(secondExit == 0, qPrintable(second.standardError().left(2000)));

    QVERIFY2(app.waitForModalDialog("Cannot Open File", 20000), qPrintable(app.errorString()));
    const QJsonObject dialog = app.modalDialog();
    const QSize size(dialog.value("geometry").toArray().at(2).toInt(),
        dialog.value("geometry").toArray().at(3).toInt());
    QVERIFY2(size.width() <= 1600 && size.height() <= 1000,
        qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QStringList lines = dialog.value("text").toString().split('\n');
    QVERIFY2(lines.size() <= 20, qPrintable(QString::number(lines.size())));
    QCOMPARE(lines.last(), QString("... and 9990 more files."));

    // The parts of the command make one hand-over, so one box (all of them were taken before
    // the second instance ended); answering it leaves the IDE usable.
    int boxes = 0;
    while (app.hasModalDialog() && boxes < 5) {
        QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
        ++boxes;
    }
    QCOMPARE(boxes, 1);
    QVERIFY(!app.hasModalDialog());
    QVERIFY2(app.triggerMenu("File/Exit"), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(20000), 0);
}

QTEST_MAIN(tst_SettingsStory)
#include "tst_settingsstory.moc"
