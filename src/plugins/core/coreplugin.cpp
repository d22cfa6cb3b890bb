#include "coreplugin.h"

#include "actionmanager/actionmanager.h"
#include "designmode.h"
#include "editmode.h"
#include "fileiconprovider.h"
#include "helpmanager.h"
#include "mainwindow.h"
#include "mimedatabase.h"
#include "modemanager.h"

#include <modulix/pluginexport.h>
#include <modulix/pluginmanager.h>

#include <QColor>

namespace Core {
namespace Internal {

CorePlugin::CorePlugin()
    : m_mainWindow(new MainWindow)
{
}

CorePlugin::~CorePlugin()
{
    if (m_editMode) {
        removeObject(m_editMode);
        delete m_editMode;
        m_editMode = nullptr;
    }

    if (m_designMode) {
        // Only the all-initialised step pooled it, and only when it was required then; a
        // design widget registered later sets the flag without pooling the mode.
        if (m_designMode->designModeIsRequired()
            && Modulix::PluginManager::allObjects().contains(m_designMode)) {
            removeObject(m_designMode);
        }
        delete m_designMode;
        m_designMode = nullptr;
    }

    delete FileIconProvider::instance();

    delete m_mainWindow;
}

void CorePlugin::parseArguments(const QStringList &arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-color") && i + 1 < arguments.size()) {
            // An unparsable name gives an invalid colour, which counts as no override at all.
            QColor color;
            color.setNamedColor(arguments.at(i + 1));
            m_mainWindow->setOverrideColor(color);
            ++i;
        }
        // Tested after the colour step moved on, so a colour spelled "-presentationMode" counts.
        if (arguments.at(i) == QLatin1String("-presentationMode"))
            ActionManager::setPresentationModeEnabled(true);
    }
}

bool CorePlugin::initializePlugin(const QStringList &arguments, QString *errorMessage)
{
    parseArguments(arguments);
    const bool success = m_mainWindow->init(errorMessage);
    if (success) {
        m_editMode = new EditMode;
        addObject(m_editMode);
        ModeManager::activateMode(m_editMode->id());
        m_designMode = new DesignMode;
    }
    return success;
}

void CorePlugin::allPluginsInitialized()
{
    m_mainWindow->mimeDatabase()->syncUserModifiedMimeTypes();
    if (m_designMode && m_designMode->designModeIsRequired())
        addObject(m_designMode);
    m_mainWindow->extensionsInitialized();
}

bool CorePlugin::initializeLater()
{
    HelpManager::instance()->setupHelpManager();
    return true;
}

int CorePlugin::prepareShutdown()
{
    m_mainWindow->prepareShutdown();
    return SynchronousShutdown;
}

void CorePlugin::handleRemoteCommand(const QStringList &options, const QStringList &arguments)
{
    Q_UNUSED(options)
    m_mainWindow->openFiles(arguments, ICore::SwitchModeOnOpen);
    m_mainWindow->activateWindow();
}

void CorePlugin::fileOpenRequest(const QString &fileName)
{
    handleRemoteCommand(QStringList(), QStringList(fileName));
}

void CorePlugin::closeWithoutQuestions()
{
    m_mainWindow->closeWithoutQuestions();
}

} // namespace Internal
} // namespace Core

MODULIX_EXPORT_PLUGIN(Core::Internal::CorePlugin)
