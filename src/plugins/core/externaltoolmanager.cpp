/*
 * Loads tool descriptions from the user's directory and then from the installed one, lets the
 * stored arrangement move them between categories, and turns the result into menus, actions and
 * registered commands. Construction runs parseDirectory() twice, then readSettings(), then
 * setToolsByCategory(), which also serves later rearrangements and is the one place where the maps
 * of the private class change. A triggered action leads through its stored id to the tool and a
 * new runner. Destruction ends the running tools, stores the arrangement and only then deletes the
 * tools.
 */
#include "externaltoolmanager.h"

#include "actionmanager/actioncontainer.h"
#include "actionmanager/actionmanager.h"
#include "actionmanager/command.h"
#include "coreconstants.h"
#include "externaltool.h"
#include "externaltoolrunner.h"
#include "icore.h"
#include "messagemanager.h"

#include <utils/qtcassert.h>
#include <utils/settingsarray.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QSettings>

namespace Core {

using namespace Internal;

namespace {

const char kSettingsGroup[] = "ExternalTools";
const char kOverrideCategories[] = "OverrideCategories";
// The settings need a group name, so the empty category name is written as this text and turned
// back into an empty one by readSettings().
const char kSpecialUncategorized[] = "SpecialEmptyCategoryForUncategorizedTools";
const char kMenuExternal[] = "Veltranix.Menu.Tools.External";
const char kCommandPrefix[] = "Tools.External.";
const char kCategoryPrefix[] = "Tools.External.Category.";
// How long tools still running at shut-down get to end before they are killed.
const int kShutdownGraceMs = 2000;

ExternalToolManager *m_instance = nullptr;

} // namespace

class ExternalToolManagerPrivate
{
public:
    // Owns the tools, one entry per id. The category map below holds the same pointers and may
    // hold one several times, so deletion goes through this map.
    QMap<QString, ExternalTool *> m_tools;
    QMap<QString, QList<ExternalTool *>> m_categoryMap;
    QMap<QString, QAction *> m_actions;
    QMap<QString, ActionContainer *> m_containers;
    QAction *m_configureSeparator = nullptr;
    QAction *m_configureAction = nullptr;
    // The runners started from the menu. They delete themselves when their tool ends; the
    // manager ends those still running when it goes, at shut-down, so no tool outlives the
    // program.
    QList<QPointer<ExternalToolRunner>> m_runners;

    void endRunningTools();
};

void ExternalToolManagerPrivate::endRunningTools()
{
    QList<ExternalToolRunner *> running;
    for (const QPointer<ExternalToolRunner> &runner : qAsConst(m_runners)) {
        if (runner)
            running.append(runner);
    }
    m_runners.clear();
    // All tools are asked first and the deadline starts after the last request, so they use the
    // same 2000 ms side by side: three slow ones take about 2 seconds of grace, not 6.
    for (ExternalToolRunner *runner : qAsConst(running))
        runner->requestEnd();
    const QDeadlineTimer grace(kShutdownGraceMs);
    for (ExternalToolRunner *runner : qAsConst(running))
        runner->endBefore(grace);
    qDeleteAll(running);
}

ExternalToolManager::ExternalToolManager()
    : QObject(ICore::instance())
    , d(new ExternalToolManagerPrivate)
{
    m_instance = this;
    initialize();
}

ExternalToolManager::~ExternalToolManager()
{
    // The order matters: writeSettings() reads the ids from the tools, so it has to run before
    // they are deleted. The runners work on copies of their tools and end first, while the manager
    // is still whole.
    d->endRunningTools();
    writeSettings();
    qDeleteAll(d->m_tools);
    delete d;
    if (m_instance == this)
        m_instance = nullptr;
}

ExternalToolManager *ExternalToolManager::instance()
{
    return m_instance;
}

void ExternalToolManager::initialize()
{
    d->m_configureSeparator = new QAction(this);
    d->m_configureSeparator->setSeparator(true);
    d->m_configureAction = new QAction(tr("Configure..."), this);
    connect(d->m_configureAction, &QAction::triggered, this, &ExternalToolManager::openPreferences);

    ActionContainer *mexternaltools = ActionManager::createMenu(Id(kMenuExternal));
    mexternaltools->menu()->setTitle(tr("&External"));
    if (ActionContainer *mtools = ActionManager::actionContainer(Id(Constants::M_TOOLS)))
        mtools->addSubMenu(mexternaltools, Id(Constants::G_DEFAULT_THREE));

    QMap<QString, QMultiMap<int, ExternalTool *>> categoryPriorityMap;
    QMap<QString, ExternalTool *> tools;
    // The user's directory goes first: for an id found in both, the user's tool is listed and the
    // installed one becomes its preset. The other way round, the user's file would be rejected as
    // a duplicate.
    parseDirectory(
        ICore::userResourcePath() + QLatin1String("/externaltools"), &categoryPriorityMap, &tools);
    parseDirectory(ICore::resourcePath() + QLatin1String("/externaltools"), &categoryPriorityMap,
        &tools, true);

    // values() runs through the priorities in ascending order, so a tool of order 5 comes before
    // one of order 10; among equal orders the one inserted last comes first.
    QMap<QString, QList<ExternalTool *>> categoryMap;
    for (auto it = categoryPriorityMap.cbegin(); it != categoryPriorityMap.cend(); ++it)
        categoryMap.insert(it.key(), it.value().values());

    readSettings(tools, &categoryMap);
    setToolsByCategory(categoryMap);
}

void ExternalToolManager::parseDirectory(const QString &directory,
    QMap<QString, QMultiMap<int, ExternalTool *>> *categoryMenus,
    QMap<QString, ExternalTool *> *tools, bool isPreset)
{
    QTC_ASSERT(categoryMenus, return );
    QTC_ASSERT(tools, return );
    const QDir dir(directory, QLatin1String("*.xml"), QDir::Unsorted, QDir::Files | QDir::Readable);
    const QFileInfoList infos = dir.entryInfoList();
    for (const QFileInfo &info : infos) {
        const QString fileName = info.absoluteFilePath();
        QString error;
        ExternalTool *tool
            = ExternalTool::fromFile(fileName, &error, ICore::userInterfaceLanguage());
        if (!tool) {
            qWarning() << tr("Error while parsing external tool %1: %2").arg(fileName, error);
            continue;
        }
        if (tools->contains(tool->id())) {
            if (isPreset) {
                // A second preset of one id only backs the one already listed.
                tools->value(tool->id())->setPreset(QSharedPointer<ExternalTool>(tool));
            } else {
                qWarning() << tr("Error: External tool in %1 has duplicate id").arg(fileName);
                delete tool;
            }
            continue;
        }
        // The preset is a copy, because the shared pointer deletes what it holds while the listed
        // tool belongs to the tools map; one object under both would be deleted twice.
        if (isPreset)
            tool->setPreset(QSharedPointer<ExternalTool>(new ExternalTool(*tool)));
        tools->insert(tool->id(), tool);
        (*categoryMenus)[tool->category()].insert(tool->order(), tool);
    }
}

void ExternalToolManager::readSettings(
    const QMap<QString, ExternalTool *> &tools, QMap<QString, QList<ExternalTool *>> *categoryMap)
{
    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    settings->beginGroup(QLatin1String(kSettingsGroup));
    if (categoryMap) {
        settings->beginGroup(QLatin1String(kOverrideCategories));
        const QStringList groups = settings->childGroups();
        // A tool leaves the category of its description once, when the settings name it first:
        // it may stand in several categories, and each of them keeps it.
        QSet<ExternalTool *> placed;
        for (const QString &group : groups) {
            const QString category
                = group == QLatin1String(kSpecialUncategorized) ? QString() : group;
            const QList<int> indexes = Utils::presentArrayIndexes(settings, group);
            settings->beginReadArray(group);
            for (const int i : indexes) {
                settings->setArrayIndex(i);
                const QString toolId = settings->value(QLatin1String("Tool")).toString();
                ExternalTool *tool = tools.value(toolId);
                if (!tool)
                    continue;
                if (!placed.contains(tool)) {
                    placed.insert(tool);
                    // Taking the tool out and appending it again also applies the stored order
                    // within its own category. With a, b, c listed and b, a stored, b gives a, c,
                    // b and then a gives c, b, a: tools the settings do not name stay in front.
                    auto original = categoryMap->find(tool->category());
                    if (original != categoryMap->end()) {
                        original->removeAll(tool);
                        if (original->isEmpty())
                            categoryMap->erase(original);
                    }
                }
                (*categoryMap)[category].append(tool);
            }
            settings->endArray();
        }
        settings->endGroup();
    }
    settings->endGroup();
}

void ExternalToolManager::writeSettings()
{
    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    settings->beginGroup(QLatin1String(kSettingsGroup));
    // An empty key makes remove() clear the whole current group, so categories that no longer
    // exist do not linger next to the new ones.
    settings->remove(QString());
    settings->beginGroup(QLatin1String(kOverrideCategories));
    for (auto it = d->m_categoryMap.cbegin(); it != d->m_categoryMap.cend(); ++it) {
        const QString category
            = it.key().isEmpty() ? QLatin1String(kSpecialUncategorized) : it.key();
        settings->beginWriteArray(category, it.value().size());
        int i = 0;
        for (const ExternalTool *tool : it.value()) {
            settings->setArrayIndex(i++);
            settings->setValue(QLatin1String("Tool"), tool->id());
        }
        settings->endArray();
    }
    settings->endGroup();
    settings->endGroup();
}

// The map is a copy but the tools are the manager's own: a pointer from it lives until a
// setToolsByCategory() call without that tool, or until the manager goes.
QMap<QString, ExternalTool *> ExternalToolManager::toolsById() const
{
    return d->m_tools;
}

QMap<QString, QList<ExternalTool *>> ExternalToolManager::toolsByCategory() const
{
    return d->m_categoryMap;
}

void ExternalToolManager::setToolsByCategory(const QMap<QString, QList<ExternalTool *>> &tools)
{
    ActionContainer *mexternaltools = ActionManager::actionContainer(Id(kMenuExternal));
    QTC_ASSERT(mexternaltools, return );
    mexternaltools->clear();

    QMap<QString, ExternalTool *> newTools;
    QMap<QString, QAction *> newActions;
    for (auto it = tools.cbegin(); it != tools.cend(); ++it) {
        for (ExternalTool *tool : it.value()) {
            const QString id = tool->id();
            // Only the same record counts as kept; a new record under a known id gets a new
            // action. Taking the entry out also protects a tool listed twice: on its second turn
            // the lookup finds nothing, so the saved action is not overwritten with null.
            if (d->m_tools.value(id) == tool) {
                newActions.insert(id, d->m_actions.value(id));
                d->m_actions.remove(id);
                d->m_tools.remove(id);
            }
            newTools.insert(id, tool);
        }
    }
    // The same record may be listed under several categories; it must be deleted once only.
    for (ExternalTool *tool : qAsConst(d->m_tools)) {
        // What is left was not kept under its id. The search by pointer spares a record whose id
        // has changed and which now stands in newTools under the new one.
        if (!newTools.values().contains(tool))
            delete tool;
    }
    // Has to come before the registering below: a replaced record uses the same command id as the
    // old one, which must be free by then.
    for (auto it = d->m_actions.cbegin(); it != d->m_actions.cend(); ++it) {
        ActionManager::unregisterAction(it.value(), Id(kCommandPrefix + it.key()));
        delete it.value();
    }
    d->m_actions = newActions;
    d->m_tools = newTools;
    d->m_categoryMap = tools;

    QMap<QString, ActionContainer *> newContainers;
    for (auto it = d->m_categoryMap.cbegin(); it != d->m_categoryMap.cend(); ++it) {
        const QString &containerName = it.key();
        ActionContainer *container = nullptr;
        if (containerName.isEmpty()) {
            container = mexternaltools;
        } else {
            // take() leaves in m_containers just the categories that are no longer used; they are
            // deleted after the loop.
            container = d->m_containers.take(containerName);
            if (!container) {
                container = ActionManager::createMenu(Id(kCategoryPrefix + containerName));
            }
            newContainers.insert(containerName, container);
            mexternaltools->addSubMenu(container, Id(Constants::G_DEFAULT_ONE));
            container->menu()->setTitle(containerName);
        }
        for (ExternalTool *tool : it.value()) {
            const QString toolId = tool->id();
            const Id commandId = Id(kCommandPrefix + toolId);
            Command *command = nullptr;
            // A tool's second category finds the action its first one registered and adds the same
            // command to another menu.
            QAction *action = d->m_actions.value(toolId);
            if (action) {
                command = ActionManager::command(commandId);
            } else {
                action = new QAction(tool->displayName(), this);
                action->setData(toolId);
                d->m_actions.insert(toolId, action);
                connect(action, &QAction::triggered, this, &ExternalToolManager::menuActivated);
                command = ActionManager::registerAction(
                    action, commandId, Context(Constants::C_GLOBAL));
                command->setAttribute(Command::FollowActionText);
            }
            action->setText(tool->displayName());
            action->setToolTip(tool->description());
            action->setWhatsThis(tool->description());
            if (command)
                container->addCommand(command, Id(Constants::G_DEFAULT_TWO));
        }
    }
    // Categories that are gone: the container does not own its menu.
    for (ActionContainer *container : qAsConst(d->m_containers)) {
        // Fetched before the container is deleted, as the menu is reached through it.
        QMenu *menu = container->menu();
        delete container;
        delete menu;
    }
    d->m_containers = newContainers;

    mexternaltools->menu()->addAction(d->m_configureSeparator);
    mexternaltools->menu()->addAction(d->m_configureAction);
}

void ExternalToolManager::menuActivated()
{
    auto action = qobject_cast<QAction *>(sender());
    QTC_ASSERT(action, return );
    ExternalTool *tool = d->m_tools.value(action->data().toString());
    QTC_ASSERT(tool, return );
    // The constructor already starts the process, and the error flag covers only an executable
    // that was not found. Such a runner has scheduled its own deletion. So has one whose save was
    // cancelled, but that one sets no error and stays in the list until its pointer turns null.
    auto runner = new ExternalToolRunner(tool);
    if (runner->hasError()) {
        if (MessageManager *messages = MessageManager::instance())
            messages->printToOutputPane(runner->errorString(), true);
        return;
    }
    d->m_runners.removeAll(nullptr);
    d->m_runners.append(runner);
}

void ExternalToolManager::openPreferences()
{
    ICore::showOptionsDialog(QLatin1String(Constants::SETTINGS_CATEGORY_CORE),
        QLatin1String(Constants::SETTINGS_ID_TOOLS));
}

} // namespace Core
