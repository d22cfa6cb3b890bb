// The editor commands in the running program, with a test plugin's editor: the window title
// follows the current document, Ctrl+Tab goes back to the previous one, the "Open Documents"
// pane activates and closes documents by mouse and keys, Ctrl+F4 closes, and the Edit menu has
// its "Advanced" sub-menu; the pane lists the documents by name whatever order they were opened
// in, and keeps that order as rows at the top, inside and at the bottom close.

#include <veltranixprocess.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

WidgetLocator documentsList()
{
    return WidgetLocator::mainWindow()
        .named("editorList")
        .within("Core__Internal__OpenEditorsView");
}

WidgetLocator editorWidget()
{
    return WidgetLocator::mainWindow().named("TestEditorPlugin.Edit");
}

QStringList rowTexts(VeltranixProcess &app)
{
    QStringList texts;
    for (const QJsonValue &row : app.itemTexts(documentsList()))
        texts << row.toObject().value("path").toArray().first().toString();
    return texts;
}

} // namespace

class tst_EditorCommandsApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void switchPaneAndCloseKeys();
    void rowsAreSortedByNameAsDocumentsComeAndGo();

private:
    QString makeFile(const QString &name);

    QTemporaryDir m_dir;
};

QString tst_EditorCommandsApp::makeFile(const QString &name)
{
    const QString fileName = m_dir.filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write("text\n") != 5)
        return QString();
    return fileName;
}

void tst_EditorCommandsApp::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_EditorCommandsApp::switchPaneAndCloseKeys()
{
    const QString a = makeFile("alpha.vxe");
    const QString b = makeFile("beta.vxe");
    const QString c = makeFile("gamma.vxe");
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start({ a, b, c }), qPrintable(app.errorString()));
    QTRY_COMPARE(app.windowTitle(), QString("gamma.vxe - Veltranix"));
    QTRY_COMPARE(rowTexts(app), QStringList({ "alpha.vxe", "beta.vxe", "gamma.vxe" }));

    bool hasAdvanced = false;
    for (const QJsonValue &item : app.menuItems("Edit"))
        hasAdvanced |= item.toObject().value("text").toString().remove('&') == "Advanced";
    QVERIFY(hasAdvanced);

    // Ctrl+Tab with Ctrl still down shows the switcher over the editor area, which takes the
    // keys; its rows are the documents by last use, the previous one selected.
    QVERIFY2(app.setFocus(editorWidget()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+Tab"), qPrintable(app.errorString()));
    const WidgetLocator switcher
        = WidgetLocator::popup().ofClass("Core::Internal::OpenEditorsWindow");
    QTRY_VERIFY(app.exists(switcher));
    QCOMPARE(app.windowTitle(), QString("gamma.vxe - Veltranix"));
    QStringList rows;
    for (const QJsonValue &row : app.itemTexts(WidgetLocator::popup().ofClass("QTreeWidget")))
        rows << row.toObject().value("path").toArray().first().toString();
    QCOMPARE(rows, QStringList({ "gamma.vxe", "beta.vxe", "alpha.vxe" }));
    QTRY_COMPARE(app.describe(WidgetLocator::focusWidget()).value("class").toString(),
        QString("QTreeWidget"));
    // A second Tab while the popup shows moves on; letting go of Ctrl activates that row.
    QVERIFY2(app.pressKeys("Ctrl+Tab"), qPrintable(app.errorString()));
    QTRY_COMPARE(app.windowTitle(), QString("alpha.vxe - Veltranix"));
    QTRY_VERIFY(!app.exists(switcher));

    // The pane: a press on a row activates it, Delete closes the current row.
    QVERIFY2(app.selectItem(documentsList(), "alpha.vxe"), qPrintable(app.errorString()));
    QTRY_COMPARE(app.windowTitle(), QString("alpha.vxe - Veltranix"));
    QVERIFY2(app.setFocus(documentsList()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Delete"), qPrintable(app.errorString()));
    QTRY_COMPARE(rowTexts(app), QStringList({ "beta.vxe", "gamma.vxe" }));
    QTRY_VERIFY(app.windowTitle() != QString("alpha.vxe - Veltranix"));

    // Ctrl+F4 closes the current one, Ctrl+W the last.
    QVERIFY2(app.setFocus(editorWidget()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+F4"), qPrintable(app.errorString()));
    QTRY_COMPARE(rowTexts(app).size(), 1);
    QVERIFY2(app.setFocus(editorWidget()), qPrintable(app.errorString()));
    QVERIFY2(app.pressKeys("Ctrl+W"), qPrintable(app.errorString()));
    QTRY_COMPARE(rowTexts(app), QStringList());
    QTRY_COMPARE(app.windowTitle(), QString("Veltranix"));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_EditorCommandsApp::rowsAreSortedByNameAsDocumentsComeAndGo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each one after the first sorts somewhere else: at the top, the bottom, in between.
    const QStringList names { "mango.vxe", "apple.vxe", "zebra.vxe", "kiwi.vxe", "banana.vxe",
        "aardvark.vxe", "papaya.vxe" };
    QStringList files;
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("text\n") == 5);
        files << file.fileName();
    }
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    QVERIFY2(app.start(files), qPrintable(app.errorString()));
    QTRY_COMPARE(app.windowTitle(), QString("papaya.vxe - Veltranix"));
    QTRY_COMPARE(rowTexts(app),
        QStringList({ "aardvark.vxe", "apple.vxe", "banana.vxe", "kiwi.vxe", "mango.vxe",
            "papaya.vxe", "zebra.vxe" }));

    // Delete in the pane closes the row with the focus: the top one, one inside, the bottom one.
    const auto closeRow = [&](const QString &name) {
        QVERIFY2(app.selectItem(documentsList(), name), qPrintable(app.errorString()));
        QTRY_COMPARE(app.windowTitle(), name + QLatin1String(" - Veltranix"));
        QVERIFY2(app.setFocus(documentsList()), qPrintable(app.errorString()));
        QVERIFY2(app.pressKeys("Delete"), qPrintable(app.errorString()));
        QTRY_VERIFY(!rowTexts(app).contains(name));
    };
    closeRow("aardvark.vxe");
    closeRow("kiwi.vxe");
    closeRow("zebra.vxe");
    QTRY_COMPARE(
        rowTexts(app), QStringList({ "apple.vxe", "banana.vxe", "mango.vxe", "papaya.vxe" }));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_EditorCommandsApp)

#include "tst_editorcommandsapp.moc"
