#pragma once

// The end-to-end kit: runs the real bin/veltranix of the build tree, with its real plugins, as a
// separate process (offscreen, with a settings directory of its own) and drives it from a test
// through a driver plugin loaded into it.
//
// Link the test with EndToEndKit:
//     vx_add_test(tst_mystory SOURCES tst_mystory.cpp LIBS EndToEndKit)
//
// Usage (see tests/app/endtoendkit for a running example):
//     #include <veltranixprocess.h>
//     using TestKit::VeltranixProcess;
//     using TestKit::WidgetLocator;
//
//     VeltranixProcess app;                          // a fresh, empty settings directory
//     QVERIFY2(app.start(), qPrintable(app.errorString()));
//     QCOMPARE(app.windowTitle(), QString("Veltranix"));
//     QVERIFY2(app.triggerMenu("Tools/Options..."), qPrintable(app.errorString()));
//     QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
//     QVERIFY(app.selectItem(WidgetLocator::modalDialog().ofClass("QListView"), "Environment"));
//     QVERIFY(app.setFocus(WidgetLocator::modalDialog().ofClass("QLineEdit")));
//     QVERIFY(app.typeText("abc"));                  // real key presses, to the focused widget
//     QVERIFY(app.answerDialog("Ok"));               // a standard button, or a button's text
//     QVERIFY(app.pressKeys("Ctrl+Q"));
//     QCOMPARE(app.waitForExit(), 0);
//     QVERIFY(app.settingsValue("MainWindow/WindowGeometry").isValid());
//
//     VeltranixProcess again(app.settingsPath());    // the same settings: a restart
//
// Use QTEST_MAIN (not the GUI-less form): settings values such as colours need the GUI types.
//
// Every request is synchronous and returns false (or an empty value) on failure, with the reason
// in errorString(); use QVERIFY2(..., qPrintable(app.errorString())). Requests that act (menus,
// commands, keys, clicks, item and tab selections, answers, closing) return once the target was
// found; the action runs in the program before any later request is served, and when it opens a
// modal dialog the later requests run inside that dialog. Poll with QTRY_* for anything the
// program does on its own time. The driver plugin appears among the program's plugins
// ("TestDriver").
//
// A restart, a second instance or a plain run (-version, -help) is another VeltranixProcess on
// the same settings path; run() starts one without waiting for the driver.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPoint>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace TestKit {

// Which widget a request means: the widgets of a window scope, narrowed by class (inherits()),
// object name, visible text (without mnemonic marks) and an ancestor's object name, then the
// index-th match in depth-first
// order, the window itself first. Hidden widgets count only when asked for.
class WidgetLocator
{
public:
    // The scopes: the core's main window, the active modal dialog, the active window, the active
    // pop-up, the focused widget, every visible top-level window.
    static WidgetLocator mainWindow() { return WidgetLocator(QStringLiteral("main")); }
    static WidgetLocator modalDialog() { return WidgetLocator(QStringLiteral("modal")); }
    static WidgetLocator activeWindow() { return WidgetLocator(QStringLiteral("active")); }
    static WidgetLocator popup() { return WidgetLocator(QStringLiteral("popup")); }
    static WidgetLocator focusWidget() { return WidgetLocator(QStringLiteral("focus")); }
    static WidgetLocator anyWindow() { return WidgetLocator(QStringLiteral("any")); }

    WidgetLocator ofClass(const QString &className) const { return with("class", className); }
    WidgetLocator named(const QString &objectName) const { return with("name", objectName); }
    WidgetLocator withText(const QString &text) const { return with("text", text); }
    // Only widgets inside (below) a widget of that object name.
    WidgetLocator within(const QString &objectName) const { return with("within", objectName); }
    WidgetLocator at(int index) const { return with("index", index); }
    WidgetLocator includingHidden() const { return with("hidden", true); }

    QJsonObject toJson() const { return m_json; }

private:
    explicit WidgetLocator(const QString &window) { m_json.insert("window", window); }
    WidgetLocator with(const char *key, const QJsonValue &value) const
    {
        WidgetLocator copy = *this;
        copy.m_json.insert(QLatin1String(key), value);
        return copy;
    }

    QJsonObject m_json;
};

class VeltranixProcess
{
public:
    // A fresh settings directory, removed with this object.
    VeltranixProcess();
    // The given settings directory (for a restart on the settings of an earlier run).
    explicit VeltranixProcess(const QString &settingsPath);
    // Kills the program if it still runs.
    ~VeltranixProcess();

    // The directory given with -settingspath, and the user settings file in it.
    QString settingsPath() const;
    QString userSettingsFile() const;
    // A value of the user settings file as it is on disk now ("Group/Key").
    QVariant settingsValue(const QString &key) const;

    // Before start(): the working directory (default: the settings directory) and extra
    // environment. VX_EXTRA_PLUGIN_PATHS given here is added after the driver's directory.
    void setWorkingDirectory(const QString &directory);
    void setEnvironmentValue(const QString &name, const QString &value);
    // Loads the kit's disk-failure library (savefailure/) into the program, with one of its
    // variables ("VX_FAILING_SYNC_DIR", "VX_KILLING_RENAME_DIR") naming the folder it acts on.
    void injectSaveFailure(const QString &variable, const QString &directory);

    // Starts the program with "-settingspath <dir>" and the arguments, and waits until its
    // plugins have started and the driver reports.
    bool start(const QStringList &arguments = QStringList(), int timeoutMs = 60000);
    // Runs the program to its end without waiting for the driver (a second instance, -version).
    // Returns the exit code, or -1 when it crashed or outlived the timeout (then killed).
    int run(const QStringList &arguments, int timeoutMs = 60000);

    bool isRunning() const;
    // The program's process id while it runs (to send it a signal), else 0.
    qint64 processId() const;
    // Waits for the program to end; the exit code, or -1 (crash, timeout: then killed).
    int waitForExit(int timeoutMs = 60000);
    void kill();
    // Everything the program wrote so far.
    QString standardOutput();
    QString standardError();

    QString errorString() const;

    // --- Requests to the running program ---

    // A raw request (see driverprotocol.h); the reply's value, or an undefined value on failure.
    QJsonValue request(const QString &command, const QJsonObject &arguments = QJsonObject());

    // The main window.
    QString windowTitle();
    QSize windowSize();
    // A widget's description: class, name, text, title (windows), visible, enabled, focus,
    // geometry [x, y, w, h], and for windows modal, active, maximized, fullScreen and
    // parentWindow (the class of the window it stands over, empty for none).
    QJsonObject describe(const WidgetLocator &locator);
    // Descriptions of every matching widget (no index applied).
    QJsonArray findWidgets(const WidgetLocator &locator);
    bool exists(const WidgetLocator &locator);
    // The visible top-level windows, and every widget below them (with "children").
    QJsonArray windows();
    QJsonArray widgetTree();
    // A property of a widget, as JSON (key sequences as portable text, sizes and rects as arrays).
    QJsonValue property(const WidgetLocator &locator, const QString &name);
    QJsonObject focusWidget();

    // Menus by the texts the user reads ("File/Recent Files"); the items of a menu (text,
    // shortcut, enabled, visible, checkable, checked, separator, submenu); the top level for "".
    QJsonArray menuItems(const QString &path);
    // The texts of a menu's items, "--" for a separator.
    QStringList menuTexts(const QString &path);
    // Triggers a menu item as a click would; fails when it is hidden or disabled.
    bool triggerMenu(const QString &path);
    // Opens a widget's context menu as a right click in its middle does; the entries of the open
    // pop-up menu (as menuItems gives them); picks an entry of it by its text with the keyboard.
    bool openContextMenu(const WidgetLocator &locator);
    QJsonArray popupMenuItems();
    bool choosePopupMenuItem(const QString &text);
    // A command of the action manager by id: id, keySequence, defaultKeySequence, active, text,
    // enabled, visible. Empty when there is none.
    QJsonObject command(const QString &id);
    bool triggerCommand(const QString &id);

    // Real key presses (QTest::keyClick) to the focused widget (else the active window): each
    // combination of a portable key sequence in turn, "Ctrl+Q" or "Ctrl+K, Ctrl+C".
    bool pressKeys(const QString &keys);
    // Types text into the focused widget, one key per character.
    bool typeText(const QString &text);
    // Gives a widget the keyboard focus (and activates its window).
    bool setFocus(const WidgetLocator &locator);
    // A left click in the middle of a widget, or at a point of it (negative coordinates count
    // from the right or bottom edge).
    bool click(const WidgetLocator &locator);
    bool click(const WidgetLocator &locator, const QPoint &pos);
    // A right click at a point of a widget (negative coordinates as for click()), which opens its
    // context menu.
    bool contextMenu(const WidgetLocator &locator, const QPoint &pos);
    // Clicks the item with that text (without mnemonic marks) of the open pop-up menu.
    bool clickPopupItem(const QString &text);
    // Presses the left button in the middle of a widget, moves by the offset with the button held
    // and releases it there: a splitter handle dragged by hand.
    bool drag(const WidgetLocator &locator, const QPoint &offset);
    // Clicks the first item of an item view whose text in the column is text (parents expanded);
    // rows as texts: every row, depth first, {"path": [...column 0 texts], "columns": [...]}.
    bool selectItem(const WidgetLocator &view, const QString &text, int column = 0);
    QJsonArray itemTexts(const WidgetLocator &view);
    // Clicks the tab with that text of a tab widget or tab bar.
    bool selectTab(const WidgetLocator &tabs, const QString &text);
    // Resizes the window of the widget, as the user dragging its frame.
    bool resizeWindow(const WidgetLocator &locator, const QSize &size);

    // The id of the current mode ("Edit", ...).
    QString currentMode();

    // The active modal dialog: its description, for message boxes with "text",
    // "informativeText" and "detailedText". Empty when none is open.
    QJsonObject modalDialog();
    bool hasModalDialog();
    // Waits until a modal dialog is open (with the given window title, if not empty).
    bool waitForModalDialog(const QString &title = QString(), int timeoutMs = 10000);
    // Clicks a button of the active modal dialog: a standard button by its enum name ("Ok",
    // "Cancel", "Save", "Discard", "Yes", "No", ...) or any button by its text.
    bool answerDialog(const QString &button);

    // Closes the main window as the user does (the program then ends by itself).
    bool closeMainWindow();

    // Warnings and errors the program logged since its start (or the last clearing), without
    // the offscreen platform's notes on features it lacks.
    QStringList loggedWarnings(bool clear = false);

    // The host program of the build tree.
    static QString executable();

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace TestKit
