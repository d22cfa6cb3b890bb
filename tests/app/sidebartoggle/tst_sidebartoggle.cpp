// The navigation side bar in the running program: the core's "Open Documents" pane shows from
// the first start; with a test plugin's pane as well, Alt+0 and Window > Show Sidebar hide and show it, the
// pane's own key brings it back focused, and the layout is kept for the next start.

#include <veltranixprocess.h>

#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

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

bool isVisible(VeltranixProcess &app, const WidgetLocator &locator)
{
    return app.describe(locator).value("visible").toBool();
}

QJsonObject menuItem(VeltranixProcess &app, const QString &menu, const QString &text)
{
    for (const QJsonValue &item : app.menuItems(menu)) {
        if (item.toObject().value("text").toString() == text)
            return item.toObject();
    }
    return QJsonObject();
}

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
    QVERIFY(isVisible(app, openDocumentsView()));
    QJsonObject entry = menuItem(app, "Window", "Show Sidebar");
    QVERIFY(entry.value("enabled").toBool());
    QVERIFY(entry.value("checked").toBool());
    QCOMPARE(entry.value("shortcut").toString(), QString("Alt+0"));

    QVERIFY(app.pressKeys("Alt+0"));
    QTRY_VERIFY(!isVisible(app, sideBar()));
    QCOMPARE(menuItem(app, "Window", "Show Sidebar").value("checked").toBool(), false);
    QVERIFY(app.pressKeys("Alt+0"));
    QTRY_VERIFY(isVisible(app, sideBar()));

    // The menu entry does the same.
    QVERIFY2(app.triggerMenu("Window/Show Sidebar"), qPrintable(app.errorString()));
    QTRY_VERIFY(!isVisible(app, sideBar()));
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
    QCOMPARE(app.settingsValue("Navigation/Views").toStringList(), QStringList({ "Test Pane" }));
    QCOMPARE(app.settingsValue("Navigation/Visible").toBool(), false);
    QCOMPARE(app.settingsValue("Navigation/Version").toInt(), 2);
    QVERIFY(app.settingsValue("Navigation/Width").toInt() >= 40);

    // The next start keeps it hidden.
    VeltranixProcess again(app.settingsPath());
    startWithTestPane(again);
    QVERIFY(!isVisible(again, sideBar()));
    QCOMPARE(menuItem(again, "Window", "Show Sidebar").value("checked").toBool(), false);
}

QTEST_MAIN(tst_SideBarToggle)
#include "tst_sidebartoggle.moc"
