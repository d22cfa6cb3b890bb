#include "icore.h"

#include "documentmanager.h"
#include "mainwindow.h"

#include <modulix/pluginmanager.h>
#include <utils/inisettings.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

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

void ICore::showNewItemDialog(const QString &title, const QList<IWizard *> &wizards,
    const QString &defaultLocation, const QVariantMap &extraVariables)
{
    m_mainwindow->showNewItemDialog(title, wizards, defaultLocation, extraVariables);
}

bool ICore::showOptionsDialog(const QString &group, const QString &page, QWidget *parent)
{
    return m_mainwindow->showOptionsDialog(group, page, parent);
}

bool ICore::showWarningWithOptions(const QString &title, const QString &text,
    const QString &details, const QString &settingsCategory, const QString &settingsId,
    QWidget *parent)
{
    return m_mainwindow->showWarningWithOptions(
        title, text, details, settingsCategory, settingsId, parent);
}

ActionManager *ICore::actionManager()
{
    return m_mainwindow->actionManager();
}

DocumentManager *ICore::documentManager()
{
    return DocumentManager::instance();
}

MessageManager *ICore::messageManager()
{
    return m_mainwindow->messageManager();
}

EditorManager *ICore::editorManager()
{
    return m_mainwindow->editorManager();
}

ProgressManager *ICore::progressManager()
{
    return m_mainwindow->progressManager();
}

ScriptManager *ICore::scriptManager()
{
    return m_mainwindow->scriptManager();
}

VariableManager *ICore::variableManager()
{
    return m_mainwindow->variableManager();
}

VcsManager *ICore::vcsManager()
{
    return m_mainwindow->vcsManager();
}

ModeManager *ICore::modeManager()
{
    return m_mainwindow->modeManager();
}

MimeDatabase *ICore::mimeDatabase()
{
    return m_mainwindow->mimeDatabase();
}

HelpManager *ICore::helpManager()
{
    return m_mainwindow->helpManager();
}

QSettings *ICore::settings(QSettings::Scope scope)
{
    if (scope == QSettings::UserScope)
        return Modulix::PluginManager::settings();
    return Modulix::PluginManager::globalSettings();
}

SettingsDatabase *ICore::settingsDatabase()
{
    return m_mainwindow->settingsDatabase();
}

QPrinter *ICore::printer()
{
    return m_mainwindow->printer();
}

QString ICore::userInterfaceLanguage()
{
    return qApp->property("zel_locale").toString();
}

QString ICore::resourcePath()
{
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QLatin1String("/../share/veltranix"));
}

QString ICore::userResourcePath()
{
    // Beside the user settings file, so a private settings location brings its own resources.
    QSettings *s = settings(QSettings::UserScope);
    const QString configDir
        = s ? QFileInfo(Utils::IniSettings::fileName(s)).path() : QDir::homePath();
    const QString urp = configDir + QLatin1String("/veltranix");

    if (!QFileInfo::exists(urp + QLatin1Char('/'))) {
        QDir dir;
        if (!dir.mkpath(urp))
            qWarning() << "could not create" << urp;
    }
    return urp;
}

IContext *ICore::currentContextObject()
{
    return m_mainwindow->currentContextObject();
}

QMainWindow *ICore::mainWindow()
{
    return m_mainwindow;
}

QStatusBar *ICore::statusBar()
{
    return m_mainwindow->statusBar();
}

void ICore::updateAdditionalContexts(const Context &remove, const Context &add)
{
    m_mainwindow->updateAdditionalContexts(remove, add);
}

bool ICore::hasContext(int context)
{
    return m_mainwindow->hasContext(context);
}

void ICore::addContextObject(IContext *context)
{
    m_mainwindow->addContextObject(context);
}

void ICore::removeContextObject(IContext *context)
{
    m_mainwindow->removeContextObject(context);
}

void ICore::openFiles(const QStringList &fileNames, OpenFilesFlags flags)
{
    m_mainwindow->openFiles(fileNames, flags);
}

void ICore::emitNewItemsDialogRequested()
{
    emit m_instance->newItemsDialogRequested();
}

} // namespace Core
