// The navigation side bar of this product, where no plugin offers the "Projects" pane that the
// default layout names: it falls back to what exists, quietly. The core creates process-wide
// singletons, so this suite has its own executable.

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/navigationsubwidget.h>
#include <core/navigationwidget.h>
#include <corestarter.h>
#include <modulix/pluginmanager.h>
#include <testnavigationfactory.h>

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using TestKit::TestNavigationFactory;

static QStringList s_warnings;
static QtMessageHandler s_previous = nullptr;

static void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // The offscreen platform's notes on what it cannot do are not ours.
    if (type != QtDebugMsg && !msg.startsWith(QLatin1String("This plugin does not support")))
        s_warnings.append(msg);
    s_previous(type, context, msg);
}

class tst_NavigationFallback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void defaultLayoutWithoutProjects();

private:
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    TestNavigationFactory *m_documents = nullptr;
};

void tst_NavigationFallback::initTestCase()
{
    QVERIFY(m_dir.isValid());
    s_previous = qInstallMessageHandler(recordWarnings);
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    m_documents = new TestNavigationFactory(
        QLatin1String("Open Documents"), QLatin1String("Open Documents"), 100);
    Modulix::PluginManager::addObject(m_documents);
    QVERIFY(m_core.finishStartup());
    qInstallMessageHandler(s_previous);
}

void tst_NavigationFallback::cleanupTestCase()
{
    Modulix::PluginManager::removeObject(m_documents);
    m_core.stop();
    delete m_documents;
}

void tst_NavigationFallback::defaultLayoutWithoutProjects()
{
    QVERIFY2(s_warnings.isEmpty(), qPrintable(s_warnings.join(QLatin1Char('\n'))));
    NavigationWidget *nw = NavigationWidget::instance();
    QCOMPARE(nw->subWidgets().size(), 1);
    QCOMPARE(nw->subWidgets().first()->currentFactory(),
        static_cast<INavigationWidgetFactory *>(m_documents));
    QVERIFY(nw->isShown());
    QVERIFY(NavigationWidgetPlaceHolder::current()->isVisible());
    QCOMPARE(ICore::settings()->value(QLatin1String("Navigation/Version")).toInt(), 2);
    QAction *toggle = ActionManager::command(Id("Veltranix.ToggleSidebar"))->action();
    QVERIFY(toggle->isEnabled());
    QVERIFY(toggle->isVisible());

    // What is saved names only what exists.
    QSettings settings(m_dir.filePath(QLatin1String("saved.ini")), QSettings::IniFormat);
    nw->saveSettings(&settings);
    QCOMPARE(settings.value(QLatin1String("Navigation/Views")).toStringList(),
        QStringList({ "Open Documents" }));
}

QTEST_MAIN(tst_NavigationFallback)

#include "tst_navigationfallback.moc"
