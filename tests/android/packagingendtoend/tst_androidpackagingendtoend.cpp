// The real program offers the Android packaging steps: the installation and creation step
// factories enter the object pool after the run configuration factories and before the options
// page, where the project library finds them, and the program starts and ends cleanly with them.

#include <veltranixprocess.h>

#include <QJsonArray>
#include <QtTest>

using TestKit::VeltranixProcess;

class tst_AndroidPackagingEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void stepFactoriesArePooled();
};

void tst_AndroidPackagingEndToEnd::stepFactoriesArePooled()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));

    QStringList pool;
    for (const QJsonValue &name : app.request(QStringLiteral("objects")).toArray())
        pool.append(name.toString());
    const int installation
        = pool.indexOf(QStringLiteral("Android::Internal::AndroidPackageInstallationFactory"));
    const int page = pool.indexOf(QStringLiteral("Android::Internal::AndroidSettingsPage"));
    QVERIFY2(installation >= 0 && page > installation, qPrintable(pool.join(QLatin1Char('\n'))));
    // The creation step's factory has no meta-object of its own: it shows as the base class,
    // between the installation factory and the deploy step's factory, which the options page
    // follows.
    QCOMPARE(pool.at(installation + 1), QStringLiteral("Buildora::IBuildStepFactory"));
    QCOMPARE(pool.at(installation + 2), QStringLiteral("Android::Internal::AndroidDeployStepFactory"));
    QCOMPARE(page, installation + 3);

    for (const QString &warning : app.loggedWarnings())
        QVERIFY2(!warning.contains("Android", Qt::CaseInsensitive), qPrintable(warning));
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_AndroidPackagingEndToEnd)

#include "tst_androidpackagingendtoend.moc"
