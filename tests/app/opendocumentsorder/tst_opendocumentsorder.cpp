// The "Open Documents" pane of the running program lists the documents by name whatever order
// they were opened in, and keeps that order as rows at the top, inside and at the bottom close.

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

QStringList rowTexts(VeltranixProcess &app)
{
    QStringList texts;
    for (const QJsonValue &row : app.itemTexts(documentsList()))
        texts << row.toObject().value("path").toArray().first().toString();
    return texts;
}

} // namespace

class tst_OpenDocumentsOrder : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreSortedByNameAsDocumentsComeAndGo();
};

void tst_OpenDocumentsOrder::rowsAreSortedByNameAsDocumentsComeAndGo()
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

QTEST_MAIN(tst_OpenDocumentsOrder)

#include "tst_opendocumentsorder.moc"
