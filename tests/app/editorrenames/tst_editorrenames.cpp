// Save As in the running program, with an editor whose documents report only their modified
// state (the "*.vxa" editor of the auto-save test plugin): an unmodified document saved under
// another name says nothing of it. The window is titled after the new name, and opening the
// new name through File > Open shows the one editor there is, not a second one.

#include <veltranixprocess.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

bool writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Types the name into the file dialog that is open and takes it with Return.
bool chooseFile(VeltranixProcess &app, const QString &fileName)
{
    return app.setFocus(WidgetLocator::modalDialog().named("fileNameEdit"))
        && app.pressKeys("Ctrl+A") && app.typeText(fileName) && app.pressKeys("Return");
}

} // namespace

class tst_EditorRenames : public QObject
{
    Q_OBJECT

private slots:
    void saveAsThenOpenTheNewName();
};

void tst_EditorRenames::saveAsThenOpenTheNewName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = dir.filePath("before.vxa");
    const QString after = dir.filePath("after.vxa");
    QVERIFY(writeFile(before, "text\n"));
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    QVERIFY2(app.start({ before }), qPrintable(app.errorString()));
    QTRY_COMPARE(app.windowTitle(), QString("before.vxa - Veltranix"));

    QVERIFY2(app.triggerMenu("File/Save \"before.vxa\" As..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Save File As"), qPrintable(app.errorString()));
    QVERIFY2(chooseFile(app, after), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    QTRY_VERIFY(QFile::exists(after));

    QTRY_COMPARE(app.windowTitle(), QString("after.vxa - Veltranix"));
    QVERIFY2(app.menuItems("File").size() > 0, qPrintable(app.errorString()));
    bool saveAsNamesIt = false;
    for (const QJsonValue &item : app.menuItems("File"))
        saveAsNamesIt |= item.toObject().value("text").toString() == "Save \"after.vxa\" As...";
    QVERIFY(saveAsNamesIt);

    // File > Open of the new name: the editor that shows it comes forward, no second one.
    QVERIFY2(app.triggerMenu("File/Open File or Project..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Open File"), qPrintable(app.errorString()));
    QVERIFY2(chooseFile(app, after), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());
    const WidgetLocator edits
        = WidgetLocator::mainWindow().named("AutoSaveTestPlugin.Edit").includingHidden();
    const WidgetLocator list
        = WidgetLocator::mainWindow().ofClass("QComboBox").named("documentList");
    // The dialog's answer is opened before the program serves another request.
    QCOMPARE(app.findWidgets(edits).size(), 1);
    QCOMPARE(app.property(list, "count").toInt(), 1);
    QCOMPARE(app.property(list, "currentText").toString(), QString("after.vxa"));
    QCOMPARE(app.windowTitle(), QString("after.vxa - Veltranix"));

    // The old name is a file of its own again.
    QVERIFY2(app.triggerMenu("File/Open File or Project..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Open File"), qPrintable(app.errorString()));
    QVERIFY2(chooseFile(app, before), qPrintable(app.errorString()));
    QTRY_COMPARE(app.property(list, "count").toInt(), 2);
    QTRY_COMPARE(app.windowTitle(), QString("before.vxa - Veltranix"));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_EditorRenames)

#include "tst_editorrenames.moc"
