// The editor tool bar of the real program: an empty editor area shows a disabled close button
// and lock, and the close button's tool tip follows a shortcut recorded on the Keyboard page.
// The document list's context menu copies the path, closes editors, shows the folder and opens
// a terminal there (the TERMINAL variable may carry arguments).

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeySequence>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

// Runs the real program once per test and looks at its tool bar from outside, through widget
// locators. The shortcut test prepares the user settings, starts without a document and reads the
// close button's tip before and after a new shortcut is recorded in the Options dialog. The
// context menu test opens a document, puts fake programs first in PATH and picks entries from the
// document list's menu; the log files the fake programs leave show what was started, where and
// with which arguments. Small helpers write those scripts and turn logs and menu entries into
// string lists to compare.
class tst_EditorToolBarStory : public QObject
{
    Q_OBJECT

private slots:
    void closeButtonFollowsItsShortcut();
    void documentListContextMenu();
};

namespace {

// A program that writes its working directory and its arguments, one a line, to <name>.log.
bool addFakeProgram(const QString &folder, const QString &name)
{
    const QString fileName = folder + QLatin1Char('/') + name;
    QFile file(fileName);
    // The output goes to a ".part" file that is renamed only once it is complete, so a test
    // polling for the log finds either no file or a whole one. The inner quotes keep a name with a
    // blank, such as "fake term", in one piece.
    const QByteArray script = "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \""
        + (fileName + ".log.part").toLocal8Bit() + "\" && mv \""
        + (fileName + ".log.part").toLocal8Bit() + "\" \"" + (fileName + ".log").toLocal8Bit()
        + "\"\n";
    // Without the owner's execute permission the script could not be started as a program.
    return file.open(QIODevice::WriteOnly) && file.write(script) == script.size()
        && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A log that is not there yet gives an empty list, which lets callers poll with QTRY_COMPARE.
// Otherwise the first entry is the working directory and the rest are the arguments. Empty lines
// are dropped, so an empty argument would not show.
QStringList runLines(const QString &logFile)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList entryTexts(const QJsonArray &items)
{
    QStringList texts;
    for (const QJsonValue &item : items) {
        const QJsonObject o = item.toObject();
        // Separators become "---", so a comparison also fixes where the groups of the menu begin
        // and end.
        texts.append(o.value("separator").toBool() ? QString("---") : o.value("text").toString());
    }
    return texts;
}

} // namespace

void tst_EditorToolBarStory::closeButtonFollowsItsShortcut()
{
    VeltranixProcess app;
    {
        // Options opens on the Keyboard page.
        QDir().mkpath(QFileInfo(app.userSettingsFile()).path());
        // The values reach the disk when this object is destroyed at the end of the block, before
        // the program starts.
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("General/LastPreferenceCategory", "A.Core");
        settings.setValue("General/LastPreferencePage", "B.Keyboard");
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    QVERIFY2(app.exists(WidgetLocator::mainWindow().ofClass("Core::EditorToolBar")),
        qPrintable(app.errorString()));
    const WidgetLocator closeButton
        = WidgetLocator::mainWindow().ofClass("QToolButton").named("closeButton").at(0);
    const WidgetLocator lockButton
        = WidgetLocator::mainWindow().ofClass("QToolButton").named("lockButton").at(0);
    QCOMPARE(app.describe(closeButton).value("enabled").toBool(), false);
    QCOMPARE(app.describe(lockButton).value("enabled").toBool(), false);
    const QString ctrlW = QKeySequence("Ctrl+W").toString(QKeySequence::NativeText);
    QString tip = app.property(closeButton, "toolTip").toString();
    // The old shortcut has to be in the tip now, or its absence at the end would prove nothing.
    QVERIFY2(tip.startsWith("Close Document") && tip.contains(ctrlW), qPrintable(tip));

    // A new shortcut for "Veltranix.Close", recorded with real keys.
    QVERIFY2(app.triggerMenu("Tools/Options..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    const WidgetLocator commands
        = WidgetLocator::modalDialog().ofClass("QTreeWidget").named("commandList");
    QVERIFY2(app.selectItem(commands, "Close"), qPrintable(app.errorString()));
    const WidgetLocator targetEdit = WidgetLocator::modalDialog().named("targetEdit");
    QVERIFY2(
        app.click(WidgetLocator::modalDialog().ofClass("QAbstractButton").named("rightButton")),
        qPrintable(app.errorString()));
    // Key presses go to the focused widget, so the field must have the focus before the shortcut
    // is pressed.
    QVERIFY2(app.setFocus(targetEdit), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+Shift+Alt+F11"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    // The keys were given as Ctrl+Shift+Alt+F11; QKeySequence writes modifiers in an order of its
    // own, hence Ctrl+Alt+Shift+F11 here.
    QCOMPARE(app.command("Veltranix.Close").value("keySequence").toString(),
        QString("Ctrl+Alt+Shift+F11"));

    tip = app.property(closeButton, "toolTip").toString();
    QVERIFY2(tip.contains(QKeySequence("Ctrl+Alt+Shift+F11").toString(QKeySequence::NativeText)),
        qPrintable(tip));
    QVERIFY2(!tip.contains(ctrlW), qPrintable(tip));

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

void tst_EditorToolBarStory::documentListContextMenu()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The expected strings are built from this path and compared with what pwd prints. With links
    // resolved, both name the folder alike even if the temporary directory is reached through a
    // link.
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString bin = folder + "/bin";
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QDir().mkpath(folder + "/project"));
    QVERIFY(addFakeProgram(bin, "xdg-open"));
    QVERIFY(addFakeProgram(bin, "fake term"));
    const QString fileName = folder + "/project/tool.vxe";
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text\n");
    }

    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    // The fake folder comes first, so a lookup of "xdg-open" finds the script before an installed
    // program. The old PATH stays behind it because the scripts need mv.
    app.setEnvironmentValue("PATH", bin + ":" + qEnvironmentVariable("PATH"));
    // A program path with a blank, quoted for a shell as users write it.
    app.setEnvironmentValue("TERMINAL", "'" + bin + "/fake term' --title \"vx here\" 'it'\\''s' a\\ b");
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit")));
    const WidgetLocator list
        = WidgetLocator::mainWindow().ofClass("QComboBox").named("documentList");

    QVERIFY2(app.openContextMenu(list), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(WidgetLocator::popup()));
    QCOMPARE(entryTexts(app.popupMenuItems()),
        (QStringList { "Copy Full Path to Clipboard", "---", "Close \"tool.vxe\"", "Close All",
            "Close All Except \"tool.vxe\"", "---", "Show Containing Folder",
            "Open Terminal Here" }));
    QVERIFY2(app.choosePopupMenuItem("Show Containing Folder"), qPrintable(app.errorString()));
    // mid(1) leaves out the working directory, which does not matter for this entry; only the
    // folder passed as the argument counts. On a log not yet written it gives an empty list, and
    // the comparison is tried again.
    QTRY_COMPARE(runLines(bin + "/xdg-open.log").mid(1), QStringList(folder + "/project"));

    QVERIFY2(app.openContextMenu(list), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(WidgetLocator::popup()));
    QVERIFY2(app.choosePopupMenuItem("Open Terminal Here"), qPrintable(app.errorString()));
    // In the file's folder, with the variable split into words as a shell splits them.
    QTRY_COMPARE(runLines(bin + "/fake term.log"),
        (QStringList { folder + "/project", "--title", "vx here", "it's", "a b" }));
    QVERIFY(!app.hasModalDialog());

    // Closing comes last, as the folder and terminal entries need the document to be open.
    QVERIFY2(app.openContextMenu(list), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(WidgetLocator::popup()));
    QVERIFY2(app.choosePopupMenuItem("Close \"tool.vxe\""), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.exists(WidgetLocator::mainWindow().named("TestEditorPlugin.Edit")));

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_EditorToolBarStory)
#include "tst_editortoolbarstory.moc"
