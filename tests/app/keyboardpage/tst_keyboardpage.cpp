// The Keyboard page of the real program, as a user meets it: the labels of the mode commands,
// a key sequence recorded there reaching the command, and the page opened a second time. Also
// the two options that only print, on a machine without a display.

#include <veltranixprocess.h>

#include <QDir>
#include <QSettings>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_KeyboardPage : public QObject
{
    Q_OBJECT

private slots:
    void modeLabelsAndRecordedKeys();
    void printsWithoutDisplay_data();
    void printsWithoutDisplay();
};

static WidgetLocator commandList()
{
    return WidgetLocator::modalDialog().ofClass("QTreeWidget").named("commandList");
}

// The row texts of the command under the section, or empty.
static QStringList rowOf(VeltranixProcess &app, const QString &section, const QString &command)
{
    for (const QJsonValue &value : app.itemTexts(commandList())) {
        const QJsonObject row = value.toObject();
        const QJsonArray path = row.value("path").toArray();
        if (path.size() == 2 && path.at(0).toString() == section
            && path.at(1).toString() == command) {
            QStringList columns;
            for (const QJsonValue &c : row.value("columns").toArray())
                columns << c.toString();
            return columns;
        }
    }
    return QStringList();
}

static bool openKeyboardPage(VeltranixProcess &app)
{
    return app.triggerMenu("Tools/Options...") && app.waitForModalDialog("Options")
        && app.exists(commandList());
}

void tst_KeyboardPage::modeLabelsAndRecordedKeys()
{
    VeltranixProcess app;
    {
        // Options opens on the page shown last.
        QDir().mkpath(QFileInfo(app.userSettingsFile()).path());
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("General/LastPreferenceCategory", "A.Core");
        settings.setValue("General/LastPreferencePage", "B.Keyboard");
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(openKeyboardPage(app), qPrintable(app.errorString()));

    // The mode command's label shows as text, without its markup.
    const QStringList edit = rowOf(app, "Veltranix", "Mode.Edit");
    QVERIFY2(!edit.isEmpty(), qPrintable(app.errorString()));
    QCOMPARE(edit.value(1), QString("Switch to Edit mode"));

    // A sequence recorded with real keys reaches the command on OK.
    QVERIFY2(app.selectItem(commandList(), "Mode.Edit"), qPrintable(app.errorString()));
    const WidgetLocator targetEdit = WidgetLocator::modalDialog().named("targetEdit");
    QVERIFY2(app.setFocus(targetEdit), qPrintable(app.errorString()));
    // The clear button at the right end of the edit (the one shown) starts a new sequence.
    const WidgetLocator clearButton
        = WidgetLocator::modalDialog().ofClass("QAbstractButton").named("rightButton");
    QVERIFY2(app.click(clearButton), qPrintable(app.errorString()));
    QTRY_COMPARE(rowOf(app, "Veltranix", "Mode.Edit").value(2), QString());
    QVERIFY2(app.setFocus(targetEdit), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+Shift+Alt+F12"), qPrintable(app.errorString()));
    QTRY_COMPARE(rowOf(app, "Veltranix", "Mode.Edit").value(2),
        QKeySequence("Ctrl+Shift+Alt+F12").toString(QKeySequence::NativeText));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QCOMPARE(app.command("Veltranix.Mode.Edit").value("keySequence").toString(),
        QString("Ctrl+Alt+Shift+F12"));

    // The page comes back in a new dialog with the key it was given.
    QVERIFY2(openKeyboardPage(app), qPrintable(app.errorString()));
    QCOMPARE(rowOf(app, "Veltranix", "Mode.Edit").value(2),
        QKeySequence("Ctrl+Shift+Alt+F12").toString(QKeySequence::NativeText));
    QVERIFY2(app.answerDialog("Cancel"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    QCOMPARE(app.settingsValue("KeyBindings/1/ID").toString(), QString("Veltranix.Mode.Edit"));
}

void tst_KeyboardPage::printsWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("printed");
    QTest::newRow("-version") << "-version" << "Android";
    QTest::newRow("-help") << "-help" << "-settingspath";
}

void tst_KeyboardPage::printsWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, printed);
    VeltranixProcess app;
    // A terminal without a desktop: a GUI application would abort.
    app.setEnvironmentValue("QT_QPA_PLATFORM", "xcb");
    app.setEnvironmentValue("DISPLAY", "");
    app.setEnvironmentValue("WAYLAND_DISPLAY", "");
    QCOMPARE(app.run({ option }), 0);
    const QString out = app.standardOutput();
    QVERIFY2(out.contains(printed), qPrintable(out + app.standardError()));
}

QTEST_MAIN(tst_KeyboardPage)
#include "tst_keyboardpage.moc"
