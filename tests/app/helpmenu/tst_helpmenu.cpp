// The Help menu of the real program: its entries, the About dialog and the installed plugins.

#include <veltranixprocess.h>

#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_HelpMenu : public QObject
{
    Q_OBJECT

private slots:
    void entries();
    void aboutDialogIsReusedAndCloses();
    void aboutPluginsListsThePlugins();
};

void tst_HelpMenu::entries()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    QStringList texts;
    bool endsWithSeparator = false;
    for (const QJsonValue &item : app.menuItems(QLatin1String("Help"))) {
        const QJsonObject entry = item.toObject();
        endsWithSeparator = entry.value(QLatin1String("separator")).toBool();
        if (!endsWithSeparator) {
            texts << entry.value(QLatin1String("text")).toString();
            QVERIFY(entry.value(QLatin1String("enabled")).toBool());
        }
    }
    QCOMPARE(texts, QStringList({ "About Veltranix...", "About Plugins..." }));
    QVERIFY(endsWithSeparator);
    QCOMPARE(app.command(QLatin1String("Veltranix.AboutVeltranix")).value("text").toString(),
        QLatin1String("About Veltranix..."));
    QCOMPARE(app.command(QLatin1String("Veltranix.AboutPlugins")).value("text").toString(),
        QLatin1String("About Plugins..."));
}

void tst_HelpMenu::aboutDialogIsReusedAndCloses()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    const WidgetLocator about = WidgetLocator::anyWindow().ofClass("Core::Internal::VersionDialog");

    QVERIFY2(
        app.triggerMenu(QLatin1String("Help/About Veltranix...")), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(about));
    const QJsonObject window = app.describe(about);
    QCOMPARE(window.value("title").toString(), QLatin1String("About Veltranix"));
    QVERIFY(!window.value("modal").toBool()); // the main window stays usable
    const QString text
        = app.property(WidgetLocator::anyWindow().named("description"), "text").toString();
    QVERIFY2(text.contains(QLatin1String("<h3>Veltranix 2.5.81")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("Based on Qt 5.15")), qPrintable(text));

    // While it is open the menu brings up the same dialog, not a second one.
    QVERIFY(app.triggerCommand(QLatin1String("Veltranix.AboutVeltranix")));
    QCOMPARE(app.findWidgets(about).size(), 1);

    // Escape closes it; the menu then opens a new one, which its Close button closes.
    QVERIFY(app.setFocus(about));
    QVERIFY(app.pressKeys(QLatin1String("Escape")));
    QTRY_VERIFY(!app.exists(about));
    QVERIFY(app.triggerMenu(QLatin1String("Help/About Veltranix...")));
    QTRY_VERIFY(app.exists(about));
    QVERIFY2(app.click(WidgetLocator::anyWindow().ofClass("QPushButton").withText("Close")),
        qPrintable(app.errorString()));
    QTRY_VERIFY(!app.exists(about));

    // Back in the main window (no window manager re-activates it offscreen), the program quits.
    QVERIFY(app.setFocus(WidgetLocator::mainWindow()));
    QVERIFY(app.pressKeys(QLatin1String("Ctrl+Q")));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_HelpMenu::aboutPluginsListsThePlugins()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(
        app.triggerMenu(QLatin1String("Help/About Plugins...")), qPrintable(app.errorString()));
    QVERIFY2(
        app.waitForModalDialog(QLatin1String("Installed Plugins")), qPrintable(app.errorString()));

    QStringList plugins;
    for (const QJsonValue &row : app.itemTexts(WidgetLocator::modalDialog().ofClass("QTreeView")))
        plugins << row.toObject().value("path").toArray().last().toString();
    QVERIFY2(plugins.contains(QLatin1String("Core")), qPrintable(plugins.join(',')));
    QVERIFY2(plugins.contains(QLatin1String("TestDriver")), qPrintable(plugins.join(',')));

    // Escape closes the dialog as its Close button does.
    QVERIFY(app.pressKeys(QLatin1String("Escape")));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.isRunning());
}

QTEST_MAIN(tst_HelpMenu)

#include "tst_helpmenu.moc"
