// The "MIME Types" page of the real program, as a user meets it under Tools > Options >
// Environment: a pattern typed and a magic header added reach the user's file of modified types
// on OK and show again when the page is opened anew; "Reset All" and OK delete the file. A
// pattern typed there decides, after a restart, which editor opens a file, with letter case.

#include <veltranixprocess.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_MimeTypesPage : public QObject
{
    Q_OBJECT

private slots:
    void editPatternsAndMagicThenReset();
    void typedPatternDetectsAfterRestart();
};

static WidgetLocator inDialog(const QString &name)
{
    return WidgetLocator::modalDialog().named(name);
}

static bool openMimeTypesPage(VeltranixProcess &app)
{
    return app.triggerMenu("Tools/Options...") && app.waitForModalDialog("Options")
        && app.selectItem(WidgetLocator::modalDialog().ofClass("QListView"), "Environment")
        && app.selectTab(WidgetLocator::modalDialog().ofClass("QTabWidget"), "MIME Types")
        && app.exists(inDialog("mimeTypesTableView"));
}

static QString fileText(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void tst_MimeTypesPage::editPatternsAndMagicThenReset()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    const QString userFile
        = QFileInfo(app.userSettingsFile()).path() + "/veltranix/mimetypes/modifiedmimetypes.xml";

    QVERIFY2(openMimeTypesPage(app), qPrintable(app.errorString()));
    QVERIFY2(app.selectItem(inDialog("mimeTypesTableView"), "application/octet-stream"),
        qPrintable(app.errorString()));
    QCOMPARE(app.property(inDialog("patternsLineEdit"), "text").toString(),
        QString("*.a;*.dll;*.exe;*.lib;*.o;*.obj;*.out;*.so"));
    QVERIFY2(app.setFocus(inDialog("patternsLineEdit")), qPrintable(app.errorString()));
    QVERIFY(app.pressKeys("End"));
    QVERIFY(app.typeText(";*.vxbin"));

    // A magic header through the dialog.
    QVERIFY2(app.click(inDialog("addMagicButton")), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Add Magic Header"), qPrintable(app.errorString()));
    QVERIFY2(app.setFocus(inDialog("valueLineEdit")), qPrintable(app.errorString()));
    QVERIFY(app.typeText("VXMAGIC"));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    QTRY_COMPARE(app.itemTexts(inDialog("magicHeadersTableWidget")).size(), 2);

    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QTRY_VERIFY(QFile::exists(userFile));
    const QString written = fileText(userFile);
    QVERIFY2(written.contains("type=\"application/octet-stream\""), qPrintable(written));
    QVERIFY2(written.contains("*.so;*.vxbin"), qPrintable(written));
    QVERIFY2(written.contains("value=\"VXMAGIC\""), qPrintable(written));

    // The database took the change: the page opened anew shows it.
    QVERIFY2(openMimeTypesPage(app), qPrintable(app.errorString()));
    QVERIFY2(app.selectItem(inDialog("mimeTypesTableView"), "application/octet-stream"),
        qPrintable(app.errorString()));
    QCOMPARE(app.property(inDialog("patternsLineEdit"), "text").toString(),
        QString("*.a;*.dll;*.exe;*.lib;*.o;*.obj;*.out;*.so;*.vxbin"));
    QCOMPARE(app.itemTexts(inDialog("magicHeadersTableWidget")).size(), 2);

    // Reset All, then OK: the user's file goes.
    QVERIFY2(app.click(inDialog("resetButton")), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("MIME Types"), qPrintable(app.errorString()));
    QCOMPARE(app.modalDialog().value("text").toString(),
        QString("Changes will take effect in the next time you start Veltranix."));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Options"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QTRY_VERIFY(!QFile::exists(userFile));

    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

void tst_MimeTypesPage::typedPatternDetectsAfterRestart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString matching = dir.filePath("story.VxCase");
    const QString otherCase = dir.filePath("story.vxcase");
    for (const QString &fileName : { matching, otherCase }) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("once\n");
    }
    const WidgetLocator editor = WidgetLocator::mainWindow().named("TestEditorPlugin.Edit");

    // The first run's settings directory lives as long as it does.
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(openMimeTypesPage(app), qPrintable(app.errorString()));
    QVERIFY2(app.selectItem(inDialog("mimeTypesTableView"), "text/x-vx-e2e"),
        qPrintable(app.errorString()));
    QCOMPARE(app.property(inDialog("patternsLineEdit"), "text").toString(), QString("*.vxe"));
    QVERIFY2(app.setFocus(inDialog("patternsLineEdit")), qPrintable(app.errorString()));
    QVERIFY(app.pressKeys("End"));
    QVERIFY(app.typeText(";*.VxCase"));
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    const QString userFile
        = QFileInfo(app.userSettingsFile()).path() + "/veltranix/mimetypes/modifiedmimetypes.xml";
    QTRY_VERIFY(fileText(userFile).contains("*.vxe;*.VxCase"));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);

    // After a restart, the pattern read from the user's file opens the file in the editor of
    // that type; a name that differs in case only is no such file.
    VeltranixProcess again(app.settingsPath());
    again.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(again.start({ matching }), qPrintable(again.errorString()));
    QTRY_COMPARE(again.findWidgets(editor).size(), 1);
    QCOMPARE(again.property(editor, "plainText").toString(), QString("once\n"));
    QVERIFY(!again.hasModalDialog());
    QVERIFY(again.closeMainWindow());
    QCOMPARE(again.waitForExit(), 0);

    VeltranixProcess third(app.settingsPath());
    third.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(third.start({ otherCase }), qPrintable(third.errorString()));
    QVERIFY2(third.waitForModalDialog("Cannot Open File"), qPrintable(third.errorString()));
    QVERIFY2(third.modalDialog().value("text").toString().contains(otherCase),
        qPrintable(third.modalDialog().value("text").toString()));
    QVERIFY2(third.answerDialog("Ok"), qPrintable(third.errorString()));
    QTRY_VERIFY(!third.hasModalDialog());
    QVERIFY(third.findWidgets(editor).isEmpty());
    QVERIFY(third.closeMainWindow());
    QCOMPARE(third.waitForExit(), 0);
}

QTEST_MAIN(tst_MimeTypesPage)
#include "tst_mimetypespage.moc"
