// The "External Tools" options page in the running program, across restarts: a page left
// unedited writes nothing, a tool standing in several categories keeps all of them, and a write
// that failed because the tools folder could not be made is saved by the next apply.

#include <veltranixprocess.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

// Only puts the path together. The folder need not exist, and one test relies on that to place a
// plain file there.
QString toolsFolder(const VeltranixProcess &app)
{
    return QFileInfo(app.userSettingsFile()).path() + "/veltranix/externaltools";
}

// Gives an empty array for a file that cannot be opened as well as for an empty one, so a poll can
// call it before the file is there.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the folder above the path, not the path itself. Called with the tools folder as the path,
// it creates "veltranix" and then a plain file named "externaltools" in it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Names the widget without being tied to one program, so the first process and the restarted one
// are both searched with it.
const WidgetLocator tree = WidgetLocator::modalDialog().named("toolTree");

// The steps depend on each other and stop at the first that fails: the menu opens the dialog, the
// dialog has to be "Options", and the page has to show its tree.
bool openPage(VeltranixProcess &app)
{
    return app.triggerMenu("Tools/External/Configure...") && app.waitForModalDialog("Options")
        && app.exists(tree);
}

// Replaces the text of a line edit of the page as the user does, and leaves it.
bool retype(VeltranixProcess &app, const QString &name, const QString &text)
{
    return app.setFocus(WidgetLocator::modalDialog().named(name)) && app.pressKeys("Ctrl+A")
        && app.typeText(text) && app.pressKeys("Tab");
}

} // namespace

class tst_ExternalToolsPage : public QObject
{
    Q_OBJECT

private slots:
    void toolInSeveralCategories_data();
    void toolInSeveralCategories();
    void failedWriteIsSavedOnceTheFolderCanBeMade();
};

// Crosses two choices: whether the tool is edited, and whether its file names a category outside
// those in the settings or one of them. An empty edit means that the page is confirmed untouched.
void tst_ExternalToolsPage::toolInSeveralCategories_data()
{
    QTest::addColumn<QString>("edit");
    // The category the tool's file names; the settings place it under "Mine" and "Yours".
    QTest::addColumn<QByteArray>("described");

    QTest::newRow("no edit") << QString() << QByteArray("Other");
    QTest::newRow("an edit") << QString("edited description") << QByteArray("Other");
    QTest::newRow("no edit, described in one of them") << QString() << QByteArray("Mine");
    QTest::newRow("an edit, described in one of them")
        << QString("edited description") << QByteArray("Mine");
}

// Sets up the tool's file and the settings by hand, confirms the page in a first process, then
// starts a second one on the same settings to see that both categories are still there.
void tst_ExternalToolsPage::toolInSeveralCategories()
{
    QFETCH(QString, edit);
    QFETCH(QByteArray, described);
    VeltranixProcess app;
    const QString file = toolsFolder(app) + "/twice.xml";
    const QByteArray xml = QByteArray("<externaltool id=\"twice\"><description>plain</description>"
                                      "<displayname>Twice</displayname><category>"
        + described + "</category><executable><path>true</path></executable></externaltool>");
    QVERIFY(writeFile(file, xml));
    // An old time stamp, so that any rewrite shows.
    {
        QFile f(file);
        // setFileTime() needs an open file. ReadWrite keeps the contents, where WriteOnly alone
        // would empty the file.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(
            QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    // Read back from the disk instead of using the value that was set, since a file system may
    // store times more coarsely.
    const QDateTime stamp = QFileInfo(file).lastModified();
    {
        // The block ends the life of the QSettings object, which writes its changes to disk before
        // the program starts and reads them.
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        for (const char *category : { "Mine", "Yours" }) {
            // Index 0 is stored as 1, so the tool ends up under
            // ExternalTools/OverrideCategories/Mine/1/Tool, the form the program itself uses.
            settings.beginWriteArray(QString("ExternalTools/OverrideCategories/") + category, 1);
            settings.setArrayIndex(0);
            settings.setValue("Tool", "twice");
            settings.endArray();
        }
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    // The settings win over the file: even with "Other" in the description the tool stands under
    // "Mine" and "Yours".
    QCOMPARE(app.menuTexts("Tools/External/Mine"), QStringList({ "Twice" }));
    QCOMPARE(app.menuTexts("Tools/External/Yours"), QStringList({ "Twice" }));

    QVERIFY2(openPage(app), qPrintable(app.errorString()));
    if (!edit.isEmpty()) {
        QVERIFY2(app.selectItem(tree, "Twice"), qPrintable(app.errorString()));
        QVERIFY2(retype(app, "description", edit), qPrintable(app.errorString()));
    }
    QVERIFY(app.answerDialog("Ok"));
    QTRY_VERIFY(!app.hasModalDialog());
    if (edit.isEmpty()) {
        // The bytes alone would not reveal a rewrite with the same contents. The day-old time
        // stamp does.
        QCOMPARE(readFile(file), xml);
        QCOMPARE(QFileInfo(file).lastModified(), stamp);
    } else {
        // Only the edited element is compared, as the rest of the file may be laid out differently
        // once the program has written it.
        QTRY_VERIFY(readFile(file).contains("<description>" + edit.toUtf8() + "</description>"));
    }
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);

    // Uses the settings folder of the first process, which has ended by now, so this one sees just
    // what was saved.
    VeltranixProcess again(app.settingsPath());
    QVERIFY2(again.start(), qPrintable(again.errorString()));
    QCOMPARE(again.menuTexts("Tools/External/Mine"), QStringList({ "Twice" }));
    QCOMPARE(again.menuTexts("Tools/External/Yours"), QStringList({ "Twice" }));
    QVERIFY(!again.menuTexts("Tools/External").contains("Other"));
    if (edit.isEmpty())
        QCOMPARE(readFile(file), xml);
    QVERIFY(again.closeMainWindow());
    QCOMPARE(again.waitForExit(), 0);
}

// Lets the first Apply fail and the second succeed without another edit in between, so the tool
// must still count as changed after the failure. A restart then shows that the saved file is read
// back.
void tst_ExternalToolsPage::failedWriteIsSavedOnceTheFolderCanBeMade()
{
    VeltranixProcess app;
    const QString folder = toolsFolder(app);
    // A plain file where the folder should be.
    QVERIFY(writeFile(folder, "in the way"));
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    QVERIFY2(openPage(app), qPrintable(app.errorString()));
    QVERIFY2(app.selectItem(tree, "Show Date and Time"), qPrintable(app.errorString()));
    QVERIFY2(retype(app, "arguments", "+%Y"), qPrintable(app.errorString()));
    // Apply leaves the options open, so the second attempt works on the same page with the same
    // edit.
    QVERIFY(app.answerDialog("Apply"));
    QVERIFY2(app.waitForModalDialog("External Tools"), qPrintable(app.errorString()));
    QVERIFY2(app.modalDialog().value("text").toString().contains("Could not write the external "
                                                                 "tool \"Show Date and Time\""),
        qPrintable(app.modalDialog().value("text").toString()));
    QVERIFY(app.answerDialog("Ok"));
    // Once the message is closed, the options are the topmost modal dialog again. Only then can
    // their Apply button be pressed a second time.
    QTRY_COMPARE(app.modalDialog().value("title").toString(), QString("Options"));

    // Clears the way for the folder. The program has to make it itself on the next Apply.
    QVERIFY(QFile::remove(folder));
    QVERIFY(app.answerDialog("Apply"));
    // A failure would open its box over the options now.
    QTRY_VERIFY(QFile::exists(folder + "/date.xml"));
    QCOMPARE(app.modalDialog().value("title").toString(), QString("Options"));
    QVERIFY(readFile(folder + "/date.xml").contains("<arguments>+%Y</arguments>"));
    QVERIFY(app.answerDialog("Ok"));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);

    VeltranixProcess again(app.settingsPath());
    QVERIFY2(again.start(), qPrintable(again.errorString()));
    QVERIFY2(openPage(again), qPrintable(again.errorString()));
    QVERIFY2(again.selectItem(tree, "Show Date and Time"), qPrintable(again.errorString()));
    QCOMPARE(again.property(WidgetLocator::modalDialog().named("arguments"), "text").toString(),
        QString("+%Y"));
    // This process only looks at the value, so the dialog is left without applying anything.
    QVERIFY(again.answerDialog("Cancel"));
    QTRY_VERIFY(!again.hasModalDialog());
    QVERIFY(again.closeMainWindow());
    QCOMPARE(again.waitForExit(), 0);
}

QTEST_MAIN(tst_ExternalToolsPage)

#include "tst_externaltoolspage.moc"
