// What the menus and Escape do in the running program, with an editor, the navigation side bar
// and a second mode ("Test Mode") loaded: every menu entry has a text wherever the focus is, and
// Escape brings the user back to the editor from anywhere, another mode included.

#include <veltranixprocess.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

WidgetLocator editor()
{
    return WidgetLocator::mainWindow().named("TestEditorPlugin.Edit");
}

WidgetLocator generalMessages()
{
    return WidgetLocator::mainWindow().ofClass("Core::OutputWindow").includingHidden();
}

WidgetLocator testModeView()
{
    return WidgetLocator::mainWindow().named("TestModeView").includingHidden();
}

bool hasFocus(VeltranixProcess &app, const WidgetLocator &locator)
{
    return app.describe(locator).value("focus").toBool();
}

// The key of the test plugin's mode.
QString testModeKey(VeltranixProcess &app)
{
    return app.command("Veltranix.Mode.TestMode.Mode").value("keySequence").toString();
}

// Goes to the test plugin's mode with the mode's own key, and puts the focus into its widget.
bool enterTestMode(VeltranixProcess &app)
{
    const QString modeKey = testModeKey(app);
    return !modeKey.isEmpty() && app.pressKeys(modeKey)
        && QTest::qWaitFor([&app] { return app.currentMode() == QLatin1String("TestMode.Mode"); })
        && app.setFocus(testModeView())
        && QTest::qWaitFor([&app] { return hasFocus(app, testModeView()); });
}

// Every visible entry of every menu, below the menu bar, that shows no text: "Edit/3".
void collectBlankEntries(VeltranixProcess &app, const QString &path, QStringList *blank)
{
    const QJsonArray items = app.menuItems(path);
    if (!app.errorString().isEmpty() && items.isEmpty())
        *blank << path + QStringLiteral(" (%1)").arg(app.errorString());
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        if (item.value("separator").toBool() || !item.value("visible").toBool())
            continue;
        const QString text = item.value("text").toString();
        if (text.trimmed().isEmpty()) {
            *blank << QStringLiteral("%1/%2").arg(path).arg(i);
            continue;
        }
        if (item.value("submenu").toBool())
            collectBlankEntries(app, path.isEmpty() ? text : path + '/' + text, blank);
    }
}

QStringList blankEntries(VeltranixProcess &app)
{
    QStringList blank;
    collectBlankEntries(app, QString(), &blank);
    return blank;
}

QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString fileName = dir.filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write("text\n") != 5)
        return QString();
    return fileName;
}

} // namespace

class tst_FocusAndMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noBlankMenuEntryWhereverTheFocusIs();
    void escapeReturnsToEditModeFromAnotherMode_data();
    void escapeReturnsToEditModeFromAnotherMode();
    void escapeInEditModeMovesTheFocusOnly();

private:
    bool start(VeltranixProcess &app, const QStringList &files = QStringList());

    QTemporaryDir m_dir;
};

void tst_FocusAndMenus::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

bool tst_FocusAndMenus::start(VeltranixProcess &app, const QStringList &files)
{
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_PLUGIN_DIRS);
    return app.start(files);
}

void tst_FocusAndMenus::noBlankMenuEntryWhereverTheFocusIs()
{
    const QString file = makeFile(m_dir, "menus.vxe");
    QVERIFY(!file.isEmpty());
    VeltranixProcess app;
    QVERIFY2(start(app, { file }), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(editor()));

    // The editor, with something to undo.
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    QVERIFY(app.typeText("abc"));
    QTRY_COMPARE(app.property(editor(), "plainText").toString(), QString("abctext\n"));
    QTRY_VERIFY(hasFocus(app, editor()));
    QVERIFY2(blankEntries(app).isEmpty(), qPrintable(blankEntries(app).join(", ")));

    // Widgets without edit actions of their own: the Open Documents list, the editor tool
    // bar's document list.
    for (const WidgetLocator &other :
        { WidgetLocator::mainWindow().named("Core__Internal__OpenEditorsView"),
            WidgetLocator::mainWindow().ofClass("QComboBox").named("documentList") }) {
        QVERIFY2(app.setFocus(other), qPrintable(app.errorString()));
        QTRY_VERIFY(hasFocus(app, other));
        QVERIFY2(blankEntries(app).isEmpty(), qPrintable(blankEntries(app).join(", ")));
    }

    // "General Messages", through its key: its own edit actions stand behind the edit commands.
    QVERIFY(app.pressKeys("Alt+1"));
    QTRY_VERIFY(hasFocus(app, generalMessages()));
    QVERIFY2(blankEntries(app).isEmpty(), qPrintable(blankEntries(app).join(", ")));
    QStringList editTexts;
    for (const QJsonValue &item : app.menuItems("Edit")) {
        if (!item.toObject().value("separator").toBool())
            editTexts << item.toObject().value("text").toString();
    }
    QVERIFY2(editTexts.mid(0, 2) == QStringList({ "Undo", "Redo" }), qPrintable(editTexts.join(", ")));
    QCOMPARE(app.command("Veltranix.Undo").value("text").toString().remove('&'), QString("Undo"));
    QCOMPARE(app.command("Veltranix.Redo").value("text").toString().remove('&'), QString("Redo"));

    // A navigation side bar pane, through its key.
    QVERIFY(app.pressKeys("Ctrl+Shift+F8"));
    const WidgetLocator pane = WidgetLocator::mainWindow().named("TestPaneView").includingHidden();
    QTRY_VERIFY(hasFocus(app, pane));
    QVERIFY2(blankEntries(app).isEmpty(), qPrintable(blankEntries(app).join(", ")));

    // Another mode's widget.
    QVERIFY2(enterTestMode(app), qPrintable(app.errorString()));
    QVERIFY2(blankEntries(app).isEmpty(), qPrintable(blankEntries(app).join(", ")));

    app.kill();
}

void tst_FocusAndMenus::escapeReturnsToEditModeFromAnotherMode_data()
{
    QTest::addColumn<bool>("withEditor");
    QTest::newRow("editor open") << true;
    QTest::newRow("no editor") << false;
}

void tst_FocusAndMenus::escapeReturnsToEditModeFromAnotherMode()
{
    QFETCH(bool, withEditor);
    QStringList files;
    if (withEditor)
        files << makeFile(m_dir, "escape.vxe");
    VeltranixProcess app;
    QVERIFY2(start(app, files), qPrintable(app.errorString()));
    if (withEditor)
        QTRY_VERIFY(app.exists(editor()));
    QCOMPARE(app.currentMode(), QString("Edit"));

    QVERIFY2(enterTestMode(app), qPrintable(app.errorString()));

    QVERIFY(app.pressKeys("Escape"));
    QTRY_COMPARE(app.currentMode(), QString("Edit"));
    if (withEditor) {
        // Back in the editor: what the user types next lands there.
        QTRY_VERIFY(hasFocus(app, editor()));
        QVERIFY(app.typeText("x"));
        QTRY_COMPARE(app.property(editor(), "plainText").toString(), QString("xtext\n"));
    }

    // A second round trip works the same.
    QVERIFY(app.pressKeys(testModeKey(app)));
    QTRY_COMPARE(app.currentMode(), QString("TestMode.Mode"));
    QVERIFY(app.pressKeys("Escape"));
    QTRY_COMPARE(app.currentMode(), QString("Edit"));

    app.kill();
}

void tst_FocusAndMenus::escapeInEditModeMovesTheFocusOnly()
{
    const QString file = makeFile(m_dir, "stay.vxe");
    VeltranixProcess app;
    QVERIFY2(start(app, { file }), qPrintable(app.errorString()));
    QTRY_VERIFY(app.exists(editor()));
    QVERIFY(app.pressKeys("Alt+1"));
    QTRY_VERIFY(hasFocus(app, generalMessages()));

    // The first Escape takes the focus to the editor and leaves the pane open; the second one
    // closes the pane.
    QVERIFY(app.pressKeys("Escape"));
    QTRY_VERIFY(hasFocus(app, editor()));
    QVERIFY(app.describe(generalMessages()).value("visible").toBool());
    QVERIFY(app.pressKeys("Escape"));
    QTRY_VERIFY(!app.describe(generalMessages()).value("visible").toBool());
    QCOMPARE(app.currentMode(), QString("Edit"));

    app.kill();
}

QTEST_MAIN(tst_FocusAndMenus)
#include "tst_focusandmenus.moc"
