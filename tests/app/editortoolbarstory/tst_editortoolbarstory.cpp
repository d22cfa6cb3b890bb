// The editor tool bar of the real program: an empty editor area shows a disabled close button
// and lock, and the close button's tool tip follows a shortcut recorded on the Keyboard page.

#include <veltranixprocess.h>

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QSettings>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_EditorToolBarStory : public QObject
{
    Q_OBJECT

private slots:
    void closeButtonFollowsItsShortcut();
};

void tst_EditorToolBarStory::closeButtonFollowsItsShortcut()
{
    VeltranixProcess app;
    {
        // Options opens on the Keyboard page.
        QDir().mkpath(QFileInfo(app.userSettingsFile()).path());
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
    QVERIFY2(app.setFocus(targetEdit), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+Shift+Alt+F11"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QCOMPARE(app.command("Veltranix.Close").value("keySequence").toString(),
        QString("Ctrl+Alt+Shift+F11"));

    tip = app.property(closeButton, "toolTip").toString();
    QVERIFY2(tip.contains(QKeySequence("Ctrl+Alt+Shift+F11").toString(QKeySequence::NativeText)),
        qPrintable(tip));
    QVERIFY2(!tip.contains(ctrlW), qPrintable(tip));

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_EditorToolBarStory)
#include "tst_editortoolbarstory.moc"
