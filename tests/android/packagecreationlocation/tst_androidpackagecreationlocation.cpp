// The box that tells of a missing file browser when the package creation step shows the signed
// package's folder: it belongs to the IDE's main window. The core runs here with its real main
// window, so that a box without a parent cannot pass for one over the window. The core's
// singletons are process-wide: this suite has its own executable.

#include <android/androidconfigurations.h>
#include <android/androidpackagecreationfactory.h>
#include <android/androidpackagecreationstep.h>
#include <buildora/buildsteplist.h>
#include <buildora/target.h>
#include <core/icore.h>
#include <corestarter.h>
#include <makora/qt4project.h>
#include <modaldialoganswerer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Android::Internal;

class tst_AndroidPackageCreationLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void missingFileBrowserWarnsOverTheMainWindow();

private:
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    QObject m_owner;
};

void tst_AndroidPackageCreationLocation::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());
    AndroidConfigurations::instance(&m_owner);
}

void tst_AndroidPackageCreationLocation::cleanupTestCase()
{
    m_core.stop();
}

void tst_AndroidPackageCreationLocation::missingFileBrowserWarnsOverTheMainWindow()
{
    QMainWindow *mainWindow = Core::ICore::mainWindow();
    QVERIFY(mainWindow);
    Makora::Qt4Project project(m_dir.filePath(QLatin1String("demo/demo.pro")));
    auto target = new Buildora::Target(&project, nullptr);
    project.addTarget(target);
    Buildora::BuildStepList deploy(target, target, Core::Id("Buildora.BuildSteps.Deploy"));
    AndroidPackageCreationFactory factory;
    Buildora::BuildStep *step
        = factory.create(&deploy, Core::Id("Makora.AndroidPackageCreationStep"));
    QVERIFY(step);
    deploy.appendStep(step);

    // No file browser anywhere on the search path.
    const QByteArray path = qgetenv("PATH");
    const QString empty = m_dir.filePath(QLatin1String("empty"));
    QVERIFY(QDir().mkpath(empty));
    qputenv("PATH", QFile::encodeName(empty));
    QString title;
    QString text;
    QWidget *parent = nullptr;
    bool parentSeen = false;
    std::unique_ptr<TestKit::ModalDialogAnswerer> warning(new TestKit::ModalDialogAnswerer(
        [&](QWidget *widget) {
            auto box = qobject_cast<QMessageBox *>(widget);
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            parent = box->parentWidget();
            parentSeen = true;
            box->button(QMessageBox::Ok)->click();
        },
        60000));
    // What the run invokes once the signed package is there.
    const bool invoked = QMetaObject::invokeMethod(step, "showInGraphicalShell");
    qputenv("PATH", path);
    QVERIFY(invoked);
    QVERIFY(warning->hasAnswered());
    QCOMPARE(title, QLatin1String("Launching a File Browser Failed"));
    QCOMPARE(text, QLatin1String("Could not find xdg-open in path to launch the file browser."));
    QVERIFY(parentSeen);
    QCOMPARE(parent, static_cast<QWidget *>(mainWindow));
}

QTEST_MAIN(tst_AndroidPackageCreationLocation)

#include "tst_androidpackagecreationlocation.moc"
