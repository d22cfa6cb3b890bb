// In the running program: Ctrl+S writes the changed document, the File menu's save entries
// name it and follow its state, Revert to Saved throws the changes away after "Proceed", and
// changing a read-only file shows a warning above the editor whose button makes it writable.
// Leaving with changed documents lists them in the order of the editors.

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

QByteArray contentsOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class tst_EditorSavingApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void saveRevertAndReadOnly();
    void saveAsOntoAnOpenModifiedFile();
    void saveChangesListsTheEditorsInOrder();

private:
    static WidgetLocator editor()
    {
        return WidgetLocator::mainWindow().named("TestEditorPlugin.Edit");
    }
    QString editorText(VeltranixProcess &app)
    {
        return app.property(editor(), "plainText").toString();
    }
    // The File menu entry whose text starts so, as {text, enabled}; empty when there is none.
    static QJsonObject fileMenuItem(VeltranixProcess &app, const QString &start)
    {
        for (const QJsonValue &item : app.menuItems("File")) {
            if (item.toObject().value("text").toString().startsWith(start))
                return item.toObject();
        }
        return QJsonObject();
    }
    // The texts of the info bar labels above the editor that carry a warning.
    static QStringList warnings(VeltranixProcess &app)
    {
        QStringList texts;
        for (const QJsonValue &label :
            app.findWidgets(WidgetLocator::mainWindow().ofClass("QLabel"))) {
            const QString text = label.toObject().value("text").toString();
            if (label.toObject().value("visible").toBool() && text.startsWith("<b>Warning:</b>"))
                texts << text;
        }
        return texts;
    }

    QTemporaryDir m_dir;
};

void tst_EditorSavingApp::saveRevertAndReadOnly()
{
    const QString fileName = m_dir.filePath("story.vxe");
    QVERIFY(writeFile(fileName, "first\n"));
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("first\n"));
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));

    // Nothing changed yet: Save is off, Save As is on, both name the document.
    QJsonObject save = fileMenuItem(app, "Save \"");
    QCOMPARE(save.value("text").toString(), QString("Save \"story.vxe\""));
    QVERIFY(!save.value("enabled").toBool());
    QJsonObject saveAs = fileMenuItem(app, "Save \"story.vxe\" As");
    QCOMPARE(saveAs.value("text").toString(), QString("Save \"story.vxe\" As..."));
    QVERIFY(saveAs.value("enabled").toBool());
    QVERIFY(!fileMenuItem(app, "Revert").value("enabled").toBool());

    // Typing enables Save and Revert; Ctrl+S writes the file.
    QVERIFY2(app.typeText("more "), qPrintable(app.errorString()));
    QTRY_VERIFY(fileMenuItem(app, "Save \"").value("enabled").toBool());
    QCOMPARE(fileMenuItem(app, "Revert").value("text").toString(),
        QString("Revert \"story.vxe\" to Saved"));
    QVERIFY(fileMenuItem(app, "Revert").value("enabled").toBool());
    QVERIFY2(app.pressKeys("Ctrl+S"), qPrintable(app.errorString()));
    QTRY_COMPARE(contentsOf(fileName), QByteArray("more first\n"));
    QVERIFY(!app.hasModalDialog());
    QTRY_VERIFY(!fileMenuItem(app, "Save \"").value("enabled").toBool());

    // Revert asks first; "Proceed" brings back the saved text.
    QVERIFY2(app.typeText("again "), qPrintable(app.errorString()));
    QTRY_VERIFY(fileMenuItem(app, "Revert").value("enabled").toBool());
    QVERIFY2(app.triggerMenu("File/Revert \"story.vxe\" to Saved"), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Revert to Saved"), qPrintable(app.errorString()));
    QCOMPARE(app.modalDialog().value("text").toString(),
        QString("You will lose your current changes if you proceed reverting %1.").arg(fileName));
    QVERIFY2(app.answerDialog("Proceed"), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("more first\n"));
    QCOMPARE(contentsOf(fileName), QByteArray("more first\n"));

    // Changing a read-only file: the warning comes once, and its button makes the file writable.
    QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ReadUser));
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    QVERIFY2(app.typeText("z"), qPrintable(app.errorString()));
    QTRY_COMPARE(warnings(app), QStringList("<b>Warning:</b> You are changing a read-only file."));
    QVERIFY2(app.typeText("z"), qPrintable(app.errorString()));
    QCOMPARE(warnings(app).size(), 1);
    QVERIFY2(
        app.click(WidgetLocator::mainWindow().ofClass("QToolButton").withText("Make Writable")),
        qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("File Is Read Only"), qPrintable(app.errorString()));
    QVERIFY2(app.answerDialog("Make Writable"), qPrintable(app.errorString()));
    QTRY_VERIFY(QFile::permissions(fileName) & QFile::WriteOwner);
    QTRY_COMPARE(warnings(app), QStringList());
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+S"), qPrintable(app.errorString()));
    const QString changed = editorText(app);
    QCOMPARE(changed.count('z'), 2);
    QTRY_COMPARE(contentsOf(fileName), changed.toUtf8());

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_EditorSavingApp::saveAsOntoAnOpenModifiedFile()
{
    const QString first = m_dir.filePath("first.vxe");
    const QString second = m_dir.filePath("second.vxe");
    QVERIFY(writeFile(first, "one\n"));
    QVERIFY(writeFile(second, "two\n"));
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start({ first, second }), qPrintable(app.errorString()));
    QTRY_COMPARE(app.windowTitle(), QString("second.vxe - Veltranix"));
    QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
    QVERIFY2(app.typeText("unsaved "), qPrintable(app.errorString()));
    QTRY_COMPARE(editorText(app), QString("unsaved two\n"));
    QVERIFY2(
        app.triggerMenu("Window/Previous Open Document in History"), qPrintable(app.errorString()));
    QTRY_COMPARE(app.windowTitle(), QString("first.vxe - Veltranix"));

    // Saving first.vxe as second.vxe would throw away the changes shown in the other editor:
    // the user is asked, and "Cancel" leaves everything as it was.
    for (const QString &answer : { QString("Cancel"), QString("Overwrite") }) {
        QVERIFY2(app.triggerMenu("File/Save \"first.vxe\" As..."), qPrintable(app.errorString()));
        QVERIFY2(app.waitForModalDialog("Save File As"), qPrintable(app.errorString()));
        QVERIFY2(app.setFocus(WidgetLocator::modalDialog().named("fileNameEdit")),
            qPrintable(app.errorString()));
        QVERIFY2(app.pressKeys("Ctrl+A"), qPrintable(app.errorString()));
        QVERIFY2(app.typeText(second), qPrintable(app.errorString()));
        QVERIFY2(app.pressKeys("Return"), qPrintable(app.errorString()));
        QVERIFY2(app.waitForModalDialog("Overwrite?"), qPrintable(app.errorString()));
        QVERIFY2(app.answerDialog("Yes"), qPrintable(app.errorString()));
        QVERIFY2(app.waitForModalDialog("Overwrite Modified File"), qPrintable(app.errorString()));
        QVERIFY2(app.modalDialog().value("text").toString().contains(second),
            qPrintable(app.modalDialog().value("text").toString()));
        QVERIFY2(app.answerDialog(answer), qPrintable(app.errorString()));
        QTRY_VERIFY(!app.hasModalDialog());
        if (answer == QLatin1String("Cancel")) {
            QCOMPARE(contentsOf(second), QByteArray("two\n"));
            QCOMPARE(app.windowTitle(), QString("first.vxe - Veltranix"));
        }
    }
    // Written, and the other editor is gone: the document now has the other name.
    QTRY_COMPARE(contentsOf(second), QByteArray("one\n"));
    QTRY_COMPARE(app.windowTitle(), QString("second.vxe - Veltranix"));
    QCOMPARE(editorText(app), QString("one\n"));
    QCOMPARE(app.findWidgets(
                    WidgetLocator::mainWindow().named("TestEditorPlugin.Edit").includingHidden())
                 .size(),
        1);

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_EditorSavingApp::saveChangesListsTheEditorsInOrder()
{
    // Opened against the order of their names, in which the editors list them.
    const QStringList names { "e.vxe", "d.vxe", "c.vxe", "b.vxe", "a.vxe" };
    QStringList fileNames;
    for (const QString &name : names) {
        fileNames.append(m_dir.filePath("order/" + name));
        QVERIFY(QDir().mkpath(m_dir.filePath("order")));
        QVERIFY(writeFile(fileNames.last(), "text\n"));
    }
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start(fileNames), qPrintable(app.errorString()));
    const WidgetLocator list
        = WidgetLocator::mainWindow().ofClass("QComboBox").named("documentList");
    QTRY_COMPARE(app.property(list, "count").toInt(), names.size());

    // Each one changed, reached through the tool bar's list with the arrow keys.
    for (int row = 0; row < names.size(); ++row) {
        QVERIFY2(app.setFocus(list), qPrintable(app.errorString()));
        QVERIFY2(app.pressKeys(row == 0 ? "Home" : "Down"), qPrintable(app.errorString()));
        QTRY_COMPARE(app.property(list, "currentIndex").toInt(), row);
        QTRY_VERIFY(app.windowTitle().startsWith(app.property(list, "currentText").toString()));
        QVERIFY2(app.setFocus(editor()), qPrintable(app.errorString()));
        QVERIFY2(app.typeText("changed "), qPrintable(app.errorString()));
        QTRY_VERIFY(editorText(app).startsWith("changed "));
    }

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Save Changes"), qPrintable(app.errorString()));
    QStringList rows;
    for (const QJsonValue &row : app.itemTexts(WidgetLocator::modalDialog().named("treeWidget"))) {
        rows.append(row.toObject().value("path").toArray().last().toString());
    }
    QCOMPARE(rows, (QStringList { "a.vxe", "b.vxe", "c.vxe", "d.vxe", "e.vxe" }));
    QVERIFY2(app.answerDialog("Do not Save"), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_EditorSavingApp)

#include "tst_editorsavingapp.moc"
