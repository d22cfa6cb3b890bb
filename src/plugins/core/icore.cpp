#include "icore.h"

#include "mainwindow.h"

#include <modulix/pluginmanager.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace Core {

static ICore *m_instance = nullptr;
static Internal::MainWindow *m_mainwindow = nullptr;

ICore::ICore(Internal::MainWindow *mainWindow)
{
    m_instance = this;
    m_mainwindow = mainWindow;
}

ICore::~ICore()
{
    m_instance = nullptr;
    m_mainwindow = nullptr;
}

ICore *ICore::instance()
{
    return m_instance;
}

QSettings *ICore::settings(QSettings::Scope scope)
{
    if (scope == QSettings::UserScope)
        return Modulix::PluginManager::settings();
    return Modulix::PluginManager::globalSettings();
}

QString ICore::userInterfaceLanguage()
{
    return qApp->property("zel_locale").toString();
}

QString ICore::resourcePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QLatin1String("/../share/veltranix"));
}

QString ICore::userResourcePath()
{
    // Create the directory on first use, beside the user settings file.
    QSettings *s = settings(QSettings::UserScope);
    const QString configDir = s ? QFileInfo(s->fileName()).path() : QDir::homePath();
    const QString urp = configDir + QLatin1String("/veltranix");

    if (!QFileInfo::exists(urp + QLatin1Char('/'))) {
        QDir dir;
        if (!dir.mkpath(urp))
            qWarning() << "could not create" << urp;
    }
    return urp;
}

QMainWindow *ICore::mainWindow()
{
    return m_mainwindow;
}

} // namespace Core
