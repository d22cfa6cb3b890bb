// The navigation side bar's stored list of views ("Navigation/Views") in the real program: the
// list a user made by splitting comes back as it was; a list far longer than a side bar shows
// (an edited or damaged file) neither holds the start nor the exit.

#include <veltranixprocess.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_NavigationViews : public QObject
{
    Q_OBJECT

private slots:
    void storedViewsComeBack_data();
    void storedViewsComeBack();
};

static bool writeSettings(const QString &fileName, const QStringList &views)
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile f(fileName);
    const QByteArray contents
        = "[Navigation]\nVersion=2\nViews=" + views.join(", ").toUtf8() + "\nVisible=true\n";
    return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size();
}

void tst_NavigationViews::storedViewsComeBack_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("kept");

    QTest::newRow("split into three") << 3 << true;
    QTest::newRow("split into twelve") << 12 << true;
    QTest::newRow("ten thousand") << 10000 << false;
}

void tst_NavigationViews::storedViewsComeBack()
{
    QFETCH(int, count);
    QFETCH(bool, kept);
    VeltranixProcess app;
    const QStringList views = QVector<QString>(count, "Open Documents").toList();
    QVERIFY(writeSettings(app.userSettingsFile(), views));

    QElapsedTimer timer;
    timer.start();
    QVERIFY2(app.start({}, 20000), qPrintable(app.errorString()));
    const int shown = app.findWidgets(WidgetLocator::mainWindow().ofClass(
                                          "Core::Internal::NavigationSubWidget"))
                          .size();
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(20000), 0);
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));

    const QStringList saved = app.settingsValue("Navigation/Views").toStringList();
    QCOMPARE(saved.size(), shown);
    if (kept) {
        QCOMPARE(saved, views);
    } else {
        QVERIFY2(shown >= 12 && shown <= 64, qPrintable(QString::number(shown)));
        QCOMPARE(saved, views.mid(0, shown));
    }
}

QTEST_MAIN(tst_NavigationViews)
#include "tst_navigationviews.moc"
