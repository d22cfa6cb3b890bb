// The navigation side bar in the running program: the core's "Open Documents" pane shows from
// the first start; with a test plugin's pane as well, Alt+0 and Window > Show Sidebar hide and show it, the
// pane's own key brings it back focused, and the layout and a width dragged by hand are kept for
// the next start.

#include <veltranixprocess.h>

#include <QJsonDocument>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

// Checks the side bar from outside the process, through widget descriptions, menu entries, command
// states and stored settings. The locator helpers say where to look, and each query describes the
// widget anew, so a result is a snapshot that must be fetched again after a key press or click.
// Tests that need the extra pane start through startWithTestPane(), the others start the program
// plainly. The "Navigation/" settings are read only after the window was closed and the process
// has ended.
WidgetLocator sideBar()
{
    return WidgetLocator::mainWindow().ofClass("Core::NavigationWidgetPlaceHolder").includingHidden();
}

WidgetLocator openDocumentsView()
{
    return WidgetLocator::mainWindow().named("Core__Internal__OpenEditorsView").includingHidden();
}

WidgetLocator paneView()
{
    return WidgetLocator::mainWindow().named("TestPaneView").includingHidden();
}

// The locators above include hidden widgets, so a hidden one can still be described. A description
// without "visible" also gives false, since a missing JSON value converts to that.
bool isVisible(VeltranixProcess &app, const WidgetLocator &locator)
{
    return app.describe(locator).value("visible").toBool();
}

// Compares the whole text and returns the first match. Without a match the object is empty, and
// its "checked" and "enabled" read as false.
QJsonObject menuItem(VeltranixProcess &app, const QString &menu, const QString &text)
{
    for (const QJsonValue &item : app.menuItems(menu)) {
        if (item.toObject().value("text").toString() == text)
            return item.toObject();
    }
    return QJsonObject();
}

// The variable has to be set before start(), because a process gets its environment when it is
// created.
void startWithTestPane(VeltranixProcess &app)
{
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_NAVIGATION_DIR);
    QVERIFY2(app.start(), qPrintable(app.errorString()));
}

} // namespace

class tst_SideBarToggle : public QObject
{
    Q_OBJECT

private slots:
    void openDocumentsPaneByDefault();
    void altZeroTogglesTheSideBar();
    void paneKeyAndLayoutForTheNextStart();
    void draggedWidthIsKept();
    void twoPanesOfOneIdAreBothOffered();
};

void tst_SideBarToggle::openDocumentsPaneByDefault()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QTRY_VERIFY(isVisible(app, sideBar()));
    QVERIFY(isVisible(app, openDocumentsView()));
    const QJsonObject toggle = app.command("Veltranix.ToggleSidebar");
    QCOMPARE(toggle.value("visible").toBool(), true);
    QCOMPARE(toggle.value("enabled").toBool(), true);
    // A pane's command is named "Veltranix.Sidebar." followed by the pane's id, the same id that
    // is stored under "Navigation/Views" below.
    QCOMPARE(app.command("Veltranix.Sidebar.Open Documents").value("keySequence").toString(),
        QString("Alt+O"));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    QCOMPARE(app.settingsValue("Navigation/Visible").toBool(), true);
    QCOMPARE(app.settingsValue("Navigation/Views").toStringList(),
        QStringList({ "Open Documents" }));
}

void tst_SideBarToggle::altZeroTogglesTheSideBar()
{
    VeltranixProcess app;
    startWithTestPane(app);
    QTRY_VERIFY(isVisible(app, sideBar()));
    // The test plugin adds its pane, but Open Documents is still the one shown first.
    QVERIFY(isVisible(app, openDocumentsView()));
    QJsonObject entry = menuItem(app, "Window", "Show Sidebar");
    QVERIFY(entry.value("enabled").toBool());
    QVERIFY(entry.value("checked").toBool());
    QCOMPARE(entry.value("shortcut").toString(), QString("Alt+0"));

    QVERIFY(app.pressKeys("Alt+0"));
    QTRY_VERIFY(!isVisible(app, sideBar()));
    // The entry is fetched again, as the object read earlier keeps the state from before the key
    // press.
    QCOMPARE(menuItem(app, "Window", "Show Sidebar").value("checked").toBool(), false);
    QVERIFY(app.pressKeys("Alt+0"));
    QTRY_VERIFY(isVisible(app, sideBar()));

    // The menu entry does the same.
    QVERIFY2(app.triggerMenu("Window/Show Sidebar"), qPrintable(app.errorString()));
    QTRY_VERIFY(!isVisible(app, sideBar()));
    // Only warnings that mention registerShortcut count here, so unrelated log output does not
    // fail the test.
    const QStringList warnings = app.loggedWarnings();
    QVERIFY2(warnings.filter("registerShortcut").isEmpty(), qPrintable(warnings.join('\n')));
}

void tst_SideBarToggle::paneKeyAndLayoutForTheNextStart()
{
    VeltranixProcess app;
    startWithTestPane(app);
    QCOMPARE(app.command("Veltranix.Sidebar.Test Pane").value("keySequence").toString(),
        QString("Ctrl+Shift+F8"));
    QVERIFY(app.pressKeys("Alt+0"));
    QTRY_VERIFY(!isVisible(app, sideBar()));

    // The pane's key shows the side bar and focuses the pane.
    QVERIFY(app.pressKeys("Ctrl+Shift+F8"));
    QTRY_VERIFY(isVisible(app, sideBar()));
    QTRY_VERIFY(app.describe(paneView()).value("focus").toBool());

    QVERIFY(app.pressKeys("Alt+0"));
    QTRY_VERIFY(!isVisible(app, sideBar()));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    // The pane's key put Test Pane in the place of Open Documents, so the list holds one id and
    // not two.
    QCOMPARE(app.settingsValue("Navigation/Views").toStringList(), QStringList({ "Test Pane" }));
    QCOMPARE(app.settingsValue("Navigation/Visible").toBool(), false);
    QCOMPARE(app.settingsValue("Navigation/Version").toInt(), 2);
    // The bar was hidden at the close, yet a usable width must be stored, or it would come back
    // collapsed when shown again.
    QVERIFY(app.settingsValue("Navigation/Width").toInt() >= 40);

    // The next start keeps it hidden.
    VeltranixProcess again(app.settingsPath());
    startWithTestPane(again);
    QVERIFY(!isVisible(again, sideBar()));
    QCOMPARE(menuItem(again, "Window", "Show Sidebar").value("checked").toBool(), false);
}

void tst_SideBarToggle::draggedWidthIsKept()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QTRY_VERIFY(isVisible(app, sideBar()));
    // Geometry is an array of x, y, width and height, so index 2 is the width and index 3 the
    // height.
    const QJsonArray bar = app.describe(sideBar()).value("geometry").toArray();
    const int width = bar.at(2).toInt();
    QVERIFY(width > 0);
    // The handle at the side bar's right edge (wider than it looks), in the same splitter.
    int handle = -1;
    const QJsonArray handles
        = app.findWidgets(WidgetLocator::mainWindow().ofClass("QSplitterHandle"));
    for (int i = 0; i < handles.size(); ++i) {
        const QJsonArray g = handles.at(i).toObject().value("geometry").toArray();
        const int right = bar.at(0).toInt() + width;
        // The handle must span the bar's right edge and be as tall as the bar, which rules out
        // handles of other splitters. With a bar at x 0 and 200 wide, the edge is 200; a handle at
        // x 197 and 7 wide reaches from 197 to 204 and matches.
        if (g.at(0).toInt() <= right && g.at(0).toInt() + g.at(2).toInt() >= right
            && g.at(3).toInt() == bar.at(3).toInt()) {
            handle = i;
        }
    }
    QVERIFY2(handle >= 0, QJsonDocument(handles).toJson().constData());
    // The index found in the findWidgets() result is used with at() on the same locator, so both
    // must list the handles in the same order.
    QVERIFY2(app.drag(WidgetLocator::mainWindow().ofClass("QSplitterHandle").at(handle),
                 QPoint(100, 0)),
        qPrintable(app.errorString()));
    // About the distance dragged (the handle is grabbed a little off the edge).
    const auto newWidth = [&app] {
        return app.describe(sideBar()).value("geometry").toArray().at(2).toInt();
    };
    // Allows 5 pixels either way: from a width of 200, a result of 295 to 305 passes.
    QTRY_VERIFY(qAbs(newWidth() - (width + 100)) <= 5);
    // The stored width is compared with the width really reached, not with the distance asked for,
    // so it has to match exactly.
    const int dragged = newWidth();
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    QCOMPARE(app.settingsValue("Navigation/Width").toInt(), dragged);
}

void tst_SideBarToggle::twoPanesOfOneIdAreBothOffered()
{
    VeltranixProcess app;
    // Has to come before startWithTestPane(), which starts the process.
    app.setEnvironmentValue("VX_TEST_NAVIGATION_TWIN", "1");
    startWithTestPane(app);
    QTRY_VERIFY(isVisible(app, sideBar()));
    // The side bar's combo box, the one showing the pane shown first.
    const WidgetLocator combos = WidgetLocator::mainWindow().ofClass("QComboBox");
    int index = -1;
    for (int i = 0; i < app.findWidgets(combos).size(); ++i) {
        if (app.property(combos.at(i), "currentText").toString() == "Open Documents")
            index = i;
    }
    QVERIFY(index >= 0);
    const WidgetLocator combo = combos.at(index);
    // Three entries: Open Documents and both panes that share an id, so neither of the two was
    // dropped as a duplicate.
    QCOMPARE(app.property(combo, "count").toInt(), 3);
    QCOMPARE(app.property(combo, "currentText").toString(), QString("Open Documents"));

    // The combo box reaches the second of the two, and the first above it.
    QVERIFY2(app.setFocus(combo), qPrintable(app.errorString()));
    QVERIFY(app.pressKeys("Up"));
    QTRY_COMPARE(app.property(combo, "currentText").toString(), QString("Test Pane Twin"));
    // The text alone would only show that the combo box moved; the visible view shows that the
    // side bar followed and picked the right one of the two panes.
    QTRY_VERIFY(isVisible(app, WidgetLocator::mainWindow().named("TestPaneTwinView")));
    QVERIFY(app.pressKeys("Up"));
    QTRY_COMPARE(app.property(combo, "currentText").toString(), QString("Test Pane"));
    QTRY_VERIFY(isVisible(app, paneView()));
    const QStringList warnings = app.loggedWarnings();
    // Two panes with one id must not lead to a complaint about their shortcuts either.
    QVERIFY2(warnings.filter("registerShortcut").isEmpty(), qPrintable(warnings.join('\n')));
}

QTEST_MAIN(tst_SideBarToggle)
#include "tst_sidebartoggle.moc"
