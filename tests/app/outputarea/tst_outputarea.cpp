// The output area in the running program: the "General Messages" pane through its menu entry
// and key, Escape, maximizing, and what the output area and the right pane leave in the
// settings for the next start.

#include <veltranixprocess.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

WidgetLocator outputArea()
{
    return WidgetLocator::mainWindow().named("EditModeOutputPanePlaceHolder").includingHidden();
}

WidgetLocator generalMessages()
{
    return WidgetLocator::mainWindow().ofClass("Core::OutputWindow").includingHidden();
}

WidgetLocator paneButtons()
{
    return WidgetLocator::mainWindow().ofClass("Core::Internal::OutputPaneToggleButton").includingHidden();
}

bool isVisible(VeltranixProcess &app, const WidgetLocator &locator)
{
    return app.describe(locator).value("visible").toBool();
}

} // namespace

class tst_OutputArea : public QObject
{
    Q_OBJECT

private slots:
    void panesMenuAndKeys();
    void escapeUnmaximizesThenHides();
    void settingsForTheNextStart();
    void storedButtonVisibilityIsRestored();
    void closingGivesTheFocusBackToTheEditor();
};

void tst_OutputArea::panesMenuAndKeys()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    QCOMPARE(app.menuTexts("Window/Output Panes"), QStringList({ "Clear", "Previous Item", "Next Item", "Maximize Output Pane",
                          "--", "General Messages" }));
    QCOMPARE(app.command("Veltranix.Pane.GeneralMessages").value("defaultKeySequence").toString(),
        QString("Alt+1"));
    QCOMPARE(app.command("Coreplugin.OutputPane.minmax").value("keySequence").toString(),
        QString("Alt+9"));

    // The core's pane has a hidden button, and the output area starts closed.
    QCOMPARE(app.findWidgets(paneButtons()).size(), 1);
    QVERIFY(!isVisible(app, paneButtons()));
    QVERIFY(!isVisible(app, outputArea()));

    // The menu entry opens it on "General Messages", a read-only view, with the focus.
    QVERIFY2(app.triggerMenu("Window/Output Panes/General Messages"), qPrintable(app.errorString()));
    QTRY_VERIFY(isVisible(app, outputArea()));
    QTRY_VERIFY(app.describe(generalMessages()).value("focus").toBool());
    QCOMPARE(app.property(generalMessages(), "readOnly").toBool(), true);
    QCOMPARE(app.property(generalMessages(), "plainText").toString(), QString());

    // Its key closes it while it has the focus, and opens it again.
    QVERIFY(app.pressKeys("Alt+1"));
    QTRY_VERIFY(!isVisible(app, outputArea()));
    QVERIFY(app.pressKeys("Alt+1"));
    QTRY_VERIFY(isVisible(app, outputArea()));
    QTRY_VERIFY(app.describe(generalMessages()).value("focus").toBool());
    QVERIFY(app.loggedWarnings().filter("already registered").isEmpty());
}

void tst_OutputArea::escapeUnmaximizesThenHides()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY(app.pressKeys("Alt+1"));
    QTRY_VERIFY(isVisible(app, outputArea()));
    const int normalHeight = app.describe(outputArea()).value("geometry").toArray().at(3).toInt();

    QVERIFY(app.pressKeys("Alt+9"));
    QTRY_COMPARE(app.command("Coreplugin.OutputPane.minmax").value("text").toString(),
        QString("Minimize Output Pane"));
    QVERIFY(app.describe(outputArea()).value("geometry").toArray().at(3).toInt() > normalHeight);

    // The first Escape restores the size, the second closes the output area.
    QVERIFY(app.pressKeys("Esc"));
    QTRY_COMPARE(app.command("Coreplugin.OutputPane.minmax").value("text").toString(),
        QString("Maximize Output Pane"));
    QVERIFY(isVisible(app, outputArea()));
    QCOMPARE(app.describe(outputArea()).value("geometry").toArray().at(3).toInt(), normalHeight);
    QVERIFY(app.pressKeys("Esc"));
    QTRY_VERIFY(!isVisible(app, outputArea()));
}

void tst_OutputArea::settingsForTheNextStart()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);

    QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.beginReadArray("OutputPaneVisibility"), 1);
    settings.setArrayIndex(0);
    QCOMPARE(settings.value("id").toString(), QString("Veltranix.Pane.GeneralMessages"));
    QCOMPARE(settings.value("visible").toBool(), false);
    settings.endArray();

    // The right pane keeps its state for the next start (hidden, 500 wide when nothing is known).
    // A missing key would read as false too: it must be there.
    QVERIFY(app.settingsValue("RightPane/Visible").isValid());
    QCOMPARE(app.settingsValue("RightPane/Visible").toBool(), false);
    QVERIFY(app.settingsValue("RightPane/Width").isValid());
    QCOMPARE(app.settingsValue("RightPane/Width").toInt(), 500);
}

void tst_OutputArea::storedButtonVisibilityIsRestored()
{
    VeltranixProcess app;
    {
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.beginWriteArray("OutputPaneVisibility");
        settings.setArrayIndex(0);
        settings.setValue("id", "Veltranix.Pane.GeneralMessages");
        settings.setValue("visible", true);
        settings.endArray();
        settings.setValue("RightPane/Width", 320);
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QTRY_VERIFY(isVisible(app, paneButtons()));

    // A click on the button opens the pane; a second click closes it.
    QVERIFY2(app.click(paneButtons()), qPrintable(app.errorString()));
    QTRY_VERIFY(isVisible(app, outputArea()));
    QTRY_VERIFY(app.property(paneButtons(), "checked").toBool());
    QVERIFY2(app.click(paneButtons()), qPrintable(app.errorString()));
    QTRY_VERIFY(!isVisible(app, outputArea()));

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    QCOMPARE(app.settingsValue("RightPane/Width").toInt(), 320);
    QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
    settings.beginReadArray("OutputPaneVisibility");
    settings.setArrayIndex(0);
    QCOMPARE(settings.value("visible").toBool(), true);
    settings.endArray();
}

void tst_OutputArea::closingGivesTheFocusBackToTheEditor()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("typed.vxe");
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const WidgetLocator editor = WidgetLocator::mainWindow().named("TestEditorPlugin.Edit");
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(editor));
    QVERIFY2(app.setFocus(editor), qPrintable(app.errorString()));
    QVERIFY(app.pressKeys("Alt+1"));
    QTRY_VERIFY(app.describe(generalMessages()).value("focus").toBool());
    QVERIFY(app.pressKeys("Alt+1"));
    QTRY_VERIFY(!isVisible(app, outputArea()));
    // What the user types next lands in the editor.
    QTRY_VERIFY(app.describe(editor).value("focus").toBool());
    QVERIFY(app.typeText("abc"));
    QTRY_COMPARE(app.property(editor, "plainText").toString(), QString("abc"));
}

QTEST_MAIN(tst_OutputArea)
#include "tst_outputarea.moc"
