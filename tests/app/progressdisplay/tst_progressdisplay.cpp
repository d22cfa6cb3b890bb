// The progress display in the running program: a long task handed to the progress manager shows
// its bar in the corner of the mode selector, and a click on the bar's cancel button stops it.

#include <veltranixprocess.h>

#include <QJsonArray>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_ProgressDisplay : public QObject
{
    Q_OBJECT

private slots:
    void longTaskShowsItsBarAndCanBeCancelled();
};

void tst_ProgressDisplay::longTaskShowsItsBarAndCanBeCancelled()
{
    VeltranixProcess app;
    app.setEnvironmentValue(
        QStringLiteral("VX_EXTRA_PLUGIN_PATHS"), QStringLiteral(VX_LONG_TASK_PLUGIN_DIR));
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    const WidgetLocator view = WidgetLocator::mainWindow().named(QStringLiteral("ProgressView"));
    QVERIFY2(app.exists(view), qPrintable(app.errorString()));
    const WidgetLocator task
        = WidgetLocator::mainWindow().ofClass(QStringLiteral("Core::FutureProgress"));
    QVERIFY(!app.exists(task));

    QVERIFY2(
        app.triggerCommand(QStringLiteral("Tests.StartLongTask")), qPrintable(app.errorString()));
    QTRY_VERIFY(app.standardOutput().contains(QLatin1String("long task started, widget shown")));
    QTRY_VERIFY(app.exists(task));
    QVERIFY(app.describe(task).value(QLatin1String("visible")).toBool());
    QTRY_VERIFY(app.property(task, QStringLiteral("toolTip"))
                    .toString()
                    .startsWith(QLatin1String("<b>Long Task</b><br>step ")));

    // The task widget sits in the progress view, in the mode selector's corner.
    const QJsonArray viewGeometry = app.describe(view).value(QLatin1String("geometry")).toArray();
    QVERIFY(viewGeometry.size() == 4 && viewGeometry.at(3).toInt() > 0);

    // The cancel button is at the right end of the bar, below the title.
    const WidgetLocator bar
        = WidgetLocator::mainWindow().ofClass(QStringLiteral("Core::Internal::ProgressBar"));
    QVERIFY2(app.click(bar, QPoint(-14, -8)), qPrintable(app.errorString()));
    QTRY_VERIFY(app.standardOutput().contains(QLatin1String("long task canceled at step")));
    QTRY_VERIFY(app.standardOutput().contains(QLatin1String("all tasks finished: Tests.LongTask")));
    QVERIFY(!app.standardOutput().contains(QLatin1String("long task finished")));
    // A cancelled task stays until the user has seen it.
    QVERIFY(app.exists(task));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_ProgressDisplay)
#include "tst_progressdisplay.moc"
