// The real program with the Android deploy and run factories in its object pool: it starts
// with them, leaves the Android plugin running without warnings and ends cleanly, releasing
// them, when the user closes the window.

#include <veltranixprocess.h>

#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_AndroidRunEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void startsAndEndsWithTheRunFactories();
};

void tst_AndroidRunEndToEnd::startsAndEndsWithTheRunFactories()
{
    QTemporaryDir settings;
    VeltranixProcess app(settings.path());
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(!app.standardError().contains("failed to load"), qPrintable(app.standardError()));

    QVERIFY2(app.triggerMenu("Help/About Plugins..."), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog(), qPrintable(app.errorString()));
    QString state;
    for (const QJsonValue &row : app.itemTexts(WidgetLocator::modalDialog().ofClass("QTreeView"))) {
        const QJsonObject object = row.toObject();
        if (object.value("path").toArray().last().toString() == "Android")
            state = object.value("columns").toArray().at(3).toString();
    }
    QCOMPARE(state, QString("Running"));
    QVERIFY2(app.answerDialog("Close"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());

    for (const QString &warning : app.loggedWarnings()) {
        QVERIFY2(!warning.contains("Android", Qt::CaseInsensitive)
                && !warning.contains("Buildora", Qt::CaseInsensitive)
                && !warning.contains("QObject::connect"),
            qPrintable(warning));
    }
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
    QVERIFY2(!app.standardError().contains("QThread: Destroyed"), qPrintable(app.standardError()));
}

QTEST_GUILESS_MAIN(tst_AndroidRunEndToEnd)

#include "tst_androidrunendtoend.moc"
