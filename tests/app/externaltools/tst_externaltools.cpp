// Tools > External in the running program: the preset tools installed with it, a tool of the
// user's own that replaces a preset and runs a real program with its output in "General
// Messages", a tool whose program is missing, and the arrangement left in the settings.

#include <veltranixprocess.h>

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {


WidgetLocator generalMessages()
{
    return WidgetLocator::mainWindow().ofClass("Core::OutputWindow").includingHidden();
}

// Returns true only if the file opened and every byte was taken: write() gives the number of bytes
// accepted, or -1, so a short write counts as a failure too. A file of the same name is replaced.
// The tests call this before start(), so the program finds the tools when it builds its menu.
bool writeUserTool(const VeltranixProcess &app, const QString &name, const QByteArray &xml)
{
    // The folder stands beside the settings file: with settings in /a/x.ini it is
    // /a/veltranix/externaltools.
    const QString dir = QFileInfo(app.userSettingsFile()).path() + "/veltranix/externaltools";
    // mkpath() also succeeds when the folder is already there, so several tools can be written one
    // after the other. Its result is not looked at, since open() fails below if there is no
    // folder.
    QDir().mkpath(dir);
    QFile file(dir + '/' + name);
    return file.open(QIODevice::WriteOnly) && file.write(xml) == xml.size();
}

} // namespace

// The class holds no data. Each slot starts a VeltranixProcess of its own and has to set up its
// files before start().
class tst_ExternalTools : public QObject
{
    Q_OBJECT

private slots:
    void presetToolsInTheMenu();
    void userToolRunsWithOutputInGeneralMessages();
    void optionsPageEditsAPresetTool();
    void oddFilesInTheUserFolderAreSkipped();
};

void tst_ExternalTools::presetToolsInTheMenu()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(app.menuTexts("Tools").contains("External"), qPrintable(app.errorString()));
    // The order counts: the categories come first as submenus, then the tool without a category
    // directly in the menu, then a separator, shown as "--", and the entry for the options page.
    QCOMPARE(app.menuTexts("Tools/External"),
        QStringList({ "System", "Text", "Show Date and Time", "--", "Configure..." }));
    QCOMPARE(app.menuTexts("Tools/External/Text"),
        QStringList({ "Count Lines, Words and Bytes", "Sort Lines" }));
    QCOMPARE(
        app.menuTexts("Tools/External/System"), QStringList({ "List Folder of Document" }));
    // The command is found by "Tools.External." and the tool's id, here "date", not by the text
    // shown in the menu.
    QCOMPARE(
        app.command("Tools.External.date").value("text").toString(), QString("Show Date and Time"));

    // The shown arrangement is what the next start reads.
    QVERIFY(app.closeMainWindow());
    // The settings are read only after the process has ended, so they are what it left behind.
    QCOMPARE(app.waitForExit(), 0);
    // These are QSettings arrays: "size" holds the number of entries and the keys count from 1, so
    // Text/1/Tool is the first of the two tools in "Text".
    QCOMPARE(app.settingsValue("ExternalTools/OverrideCategories/Text/size").toInt(), 2);
    QCOMPARE(app.settingsValue("ExternalTools/OverrideCategories/Text/1/Tool").toString(),
        QString("wc"));
    // Tools without a category are kept under a long key of their own, as a settings group needs a
    // name.
    QCOMPARE(
        app.settingsValue(
               "ExternalTools/OverrideCategories/SpecialEmptyCategoryForUncategorizedTools/1/Tool")
            .toString(),
        QString("date"));
}

void tst_ExternalTools::userToolRunsWithOutputInGeneralMessages()
{
    VeltranixProcess app;
    // Replaces the preset of the same id, in a category of its own.
    QVERIFY(writeUserTool(app, "date.xml",
        "<externaltool id=\"date\"><displayname>Say It</displayname><category>Mine</category>"
        "<executable><path>printf</path>"
        "<arguments>'&lt;%s&gt;' \"it's a \\\"quoted\\\" text\" second</arguments>"
        "</executable></externaltool>"));
    // A tool whose program does not exist is still listed. The failure shows only when it is
    // triggered.
    QVERIFY(writeUserTool(app, "missing.xml",
        "<externaltool id=\"missing\"><displayname>Missing</displayname><category>Mine</category>"
        "<executable><path>vx-no-such-program</path></executable></externaltool>"));
    // The order is not a number. The exact menu lists below would show this tool if it were taken
    // in.
    QVERIFY(writeUserTool(
        app, "broken.xml", "<externaltool id=\"broken\"><order>x</order></externaltool>"));
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    // "Show Date and Time" is gone from the top level, because the tool that took over its id
    // belongs to "Mine".
    QCOMPARE(app.menuTexts("Tools/External"),
        QStringList({ "Mine", "System", "Text", "--", "Configure..." }));
    QCOMPARE(app.menuTexts("Tools/External/Mine"), QStringList({ "Missing", "Say It" }));

    QVERIFY2(app.triggerMenu("Tools/External/Mine/Say It"), qPrintable(app.errorString()));
    // The tool runs as a process of its own, so its end is polled for. On a timeout the pane's
    // text becomes the failure message.
    QTRY_VERIFY2(app.property(generalMessages(), "plainText").toString().contains("finished"),
        qPrintable(app.property(generalMessages(), "plainText").toString()));
    const QStringList lines
        = app.property(generalMessages(), "plainText").toString().split('\n', Qt::SkipEmptyParts);
    // One line for the start, one for the output and one for the end. The printf format has no
    // newline, yet the output must stand on a line of its own.
    QCOMPARE(lines.size(), 3);
    // Only the beginning and the end are checked, as the folder printf is found in differs between
    // systems.
    QVERIFY2(lines.at(0).startsWith("Starting external tool '") && lines.at(0).contains("printf'"),
        qPrintable(lines.at(0)));
    // printf uses its format again for each argument left over: the first round prints the quoted
    // text in angle brackets, the second prints "second".
    QCOMPARE(lines.at(1), QString("<it's a \"quoted\" text><second>"));
    QVERIFY2(lines.at(2).endsWith("printf' finished"), qPrintable(lines.at(2)));

    QVERIFY2(app.triggerMenu("Tools/External/Mine/Missing"), qPrintable(app.errorString()));
    // The path holds no variable, so its expanded form is the same. contains() is used because the
    // text of the first tool may still stand in the pane.
    QTRY_VERIFY(app.property(generalMessages(), "plainText")
                    .toString()
                    .contains("Could not find executable for 'vx-no-such-program' "
                              "(expanded 'vx-no-such-program')"));
    // The locator includes hidden widgets, so finding the pane says nothing about its being shown.
    // The flag has to be asked for.
    QVERIFY(app.describe(generalMessages()).value("visible").toBool());

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ExternalTools::optionsPageEditsAPresetTool()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(app.triggerMenu("Tools/External/Configure..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    const WidgetLocator tree = WidgetLocator::modalDialog().named("toolTree");
    QVERIFY2(app.exists(tree), qPrintable(app.errorString()));
    QStringList rows;
    // Each row carries its path from the root as an array. Joined it reads "Text/Sort Lines",
    // while a category is a single part such as "Text".
    for (const QJsonValue &row : app.itemTexts(tree))
        rows << row.toObject().value("path").toVariant().toStringList().join('/');
    // Unlike the menu, the tree gives tools without a category a parent row, and puts it first.
    QCOMPARE(rows,
        QStringList({ "Uncategorized", "Uncategorized/Show Date and Time", "System",
            "System/List Folder of Document", "Text", "Text/Count Lines, Words and Bytes",
            "Text/Sort Lines" }));

    // A preset: Remove is off, Reset comes on once it differs.
    QVERIFY2(app.selectItem(tree, "Show Date and Time"), qPrintable(app.errorString()));
    const WidgetLocator reset = WidgetLocator::modalDialog().named("revertButton");
    QCOMPARE(
        app.describe(WidgetLocator::modalDialog().named("removeButton")).value("enabled").toBool(),
        false);
    QCOMPARE(app.describe(reset).value("enabled").toBool(), false);
    const WidgetLocator arguments = WidgetLocator::modalDialog().named("arguments");
    // The focus has to be set first: the button clicked below is located by its class alone, not
    // by the line edit it sits in.
    QVERIFY2(app.setFocus(arguments), qPrintable(app.errorString()));
    // The variable chooser's button sits in a line edit that takes variables and opens the
    // chooser, which inserts the chosen variable there.
    const WidgetLocator chooser = WidgetLocator::anyWindow().ofClass("Core::VariableChooser");
    QVERIFY2(app.click(WidgetLocator::modalDialog().ofClass("Utils::IconButton")),
        qPrintable(app.errorString()));
    QTRY_VERIFY(app.describe(chooser).value("visible").toBool());
    const WidgetLocator variables = WidgetLocator::anyWindow().named("variableList");
    QVERIFY2(app.selectItem(variables, "CurrentDocument:FilePath"), qPrintable(app.errorString()));
    QVERIFY2(app.setFocus(variables), qPrintable(app.errorString()));
    QVERIFY(app.pressKeys("Return"));
    QTRY_COMPARE(
        app.property(arguments, "text").toString(), QString("%{CurrentDocument:FilePath}"));
    // The chooser had the focus for the Return key. It goes back to the line edit, so that Ctrl+A
    // selects the inserted variable and the typed text replaces it.
    QVERIFY2(app.setFocus(arguments), qPrintable(app.errorString()));
    QVERIFY(app.pressKeys("Ctrl+A"));
    QVERIFY(app.typeText("+%Y"));
    // Tab leaves the line edit and so ends the editing before the Reset button is looked at again.
    QVERIFY(app.pressKeys("Tab"));
    QTRY_VERIFY(app.describe(reset).value("enabled").toBool());

    QVERIFY(app.answerDialog("Ok"));
    QTRY_VERIFY(!app.hasModalDialog());
    // Written at once: the user's own description of the preset, and the arrangement.
    const QString userFile
        = QFileInfo(app.userSettingsFile()).path() + "/veltranix/externaltools/date.xml";
    QTRY_VERIFY(QFile::exists(userFile));
    QFile file(userFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().contains("<arguments>+%Y</arguments>"), qPrintable(userFile));
    QCOMPARE(app.settingsValue("ExternalTools/OverrideCategories/Text/size").toInt(), 2);

    // The edited tool runs as edited.
    QVERIFY2(app.triggerMenu("Tools/External/Show Date and Time"), qPrintable(app.errorString()));
    // With "+%Y" date prints the year alone. The newlines around it make sure that a whole line
    // matches, not a year within a longer date.
    const QString year = QString::number(QDate::currentDate().year());
    QTRY_VERIFY2(
        app.property(generalMessages(), "plainText").toString().contains("\n" + year + "\n"),
        qPrintable(app.property(generalMessages(), "plainText").toString()));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

void tst_ExternalTools::oddFilesInTheUserFolderAreSkipped()
{
    VeltranixProcess app;
    const QString dir = QFileInfo(app.userSettingsFile()).path() + "/veltranix/externaltools";
    // This call also makes the folder that the links and the FIFO below are put into, so it has to
    // come first.
    QVERIFY(writeUserTool(app, "good.xml",
        "<externaltool id=\"good\"><displayname>Good</displayname><category>Mine</category>"
        "<executable><path>true</path></executable></externaltool>"));
    // Large for a description, yet a real one.
    QVERIFY(writeUserTool(app, "big.xml",
        "<externaltool id=\"big\"><displayname>Big</displayname><category>Mine</category>"
        "<executable><path>true</path><input>"
            + QByteArray(1024 * 1024, 'x') + "</input></executable></externaltool>"));
    // QFile::link() takes the target first, then the name of the link. Neither device ever reaches
    // an end of file, so reading one to its end would never finish.
    QVERIFY(QFile::link("/dev/zero", dir + "/zero.xml"));
    QVERIFY(QFile::link("/dev/urandom", dir + "/urandom.xml"));
    // Opening a FIFO for reading blocks until somebody opens it for writing, which nobody does
    // here.
    QVERIFY(::mkfifo(QFile::encodeName(dir + "/fifo.xml").constData(), 0600) == 0);
    QVERIFY(QFile::link(dir + "/fifo.xml", dir + "/fifolink.xml"));
    QVERIFY(QDir().mkpath(dir + "/folder"));
    QVERIFY(QFile::link(dir + "/folder", dir + "/folder.xml"));
    // The link names itself, so following it can only fail.
    QVERIFY(QFile::link(dir + "/loop.xml", dir + "/loop.xml"));
    // Sparse: they take no room on the disk.
    QFile huge(dir + "/huge.xml");
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    huge.close();
    QFile over(dir + "/over.xml");
    // One byte more than 16 MiB, 16777217 bytes. It must be refused just as the 1 GiB file is,
    // while the description of about 1 MiB in big.xml is accepted.
    QVERIFY(over.open(QIODevice::WriteOnly) && over.resize(16 * 1024 * 1024 + 1));
    over.close();
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    QCOMPARE(app.menuTexts("Tools/External/Mine"), QStringList({ "Big", "Good" }));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    // The listing of the folder leaves out a plain FIFO, a link to a folder and a link loop;
    // whatever it lists that is no regular file of a sane size gets the warning of a bad file.
    const QStringList warnings = app.standardError().split('\n');
    for (const char *name : { "zero", "urandom", "fifolink", "huge", "over" }) {
        // The file's full path is part of the filter, so each file is matched on its own. Exactly
        // one line means that it was reported, and reported once.
        const QStringList lines
            = warnings.filter("Error while parsing external tool " + dir + '/' + name + ".xml: ");
        QVERIFY2(lines.size() == 1, qPrintable(QString(name) + ":\n" + warnings.join('\n')));
        // "huge" and "over" are regular files and fail by their size. The other three are links to
        // devices or to the FIFO and fail by their kind.
        QVERIFY2(lines.first().contains(QString(name).startsWith("huge") || QString(name) == "over"
                         ? "is larger than"
                         : "is not a regular file"),
            qPrintable(lines.first()));
    }
}

QTEST_MAIN(tst_ExternalTools)

#include "tst_externaltools.moc"
