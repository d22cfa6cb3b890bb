#include "toolsettings.h"

#include "coreconstants.h"
#include "dialogs/externaltoolconfig.h"
#include "externaltool.h"
#include "externaltoolmanager.h"
#include "icore.h"
#include "messagemanager.h"

#include <utils/qtcassert.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSettings>

namespace Core {
namespace Internal {

namespace {

// Numbered names tried after the plain one before the search gives up.
const int kMaxFileNameAttempts = 1000;

QString idFromDisplayName(const QString &displayName)
{
    QString id = displayName;
    for (QChar &c : id) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return id;
}

QString userToolsDirectory()
{
    return ICore::userResourcePath() + QLatin1String("/externaltools");
}

// The user's tools folder, made when it is missing, so that a write into it can succeed.
void makeUserToolsDirectory()
{
    const QString directory = userToolsDirectory();
    if (!QFileInfo(directory).isDir())
        QDir().mkpath(directory);
}

// The categories each tool stands in, by id, in key order.
QMap<QString, QStringList> placesById(const QMap<QString, QList<ExternalTool *>> &tools)
{
    QMap<QString, QStringList> places;
    for (auto it = tools.cbegin(); it != tools.cend(); ++it) {
        for (const ExternalTool *tool : it.value()) {
            QStringList &list = places[tool->id()];
            if (!list.contains(it.key()))
                list.append(it.key());
        }
    }
    return places;
}

bool idTaken(const QMap<QString, QList<ExternalTool *>> &tools, const QString &id)
{
    for (const QList<ExternalTool *> &list : tools) {
        for (const ExternalTool *tool : list) {
            if (tool->id() == id)
                return true;
        }
    }
    return false;
}

} // namespace

ToolSettings::ToolSettings(QObject *parent)
    : IOptionsPage(parent)
{
    setId(QLatin1String(Constants::SETTINGS_ID_TOOLS));
    setDisplayName(tr("External Tools"));
    setCategory(QLatin1String(Constants::SETTINGS_CATEGORY_CORE));
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

ToolSettings::~ToolSettings() = default;

bool ToolSettings::matches(const QString &searchKeyWord) const
{
    return m_searchKeywords.contains(searchKeyWord, Qt::CaseInsensitive);
}

QWidget *ToolSettings::createPage(QWidget *parent)
{
    m_widget = new ExternalToolConfig(parent);
    if (ExternalToolManager *manager = ExternalToolManager::instance())
        m_widget->setTools(manager->toolsByCategory());
    else
        m_widget->setTools({});
    if (m_searchKeywords.isEmpty())
        m_searchKeywords = m_widget->searchKeywords();
    return m_widget;
}

QString ToolSettings::freeUserToolFilePath(const QString &proposal)
{
    makeUserToolsDirectory();
    const QString directory = userToolsDirectory();
    const QString fileName = QFileInfo(proposal).fileName();
    const int dot = fileName.indexOf(QLatin1Char('.'));
    const QString baseName = dot < 0 ? fileName : fileName.left(dot);
    const QString suffix = dot < 0 ? QStringLiteral(".") : fileName.mid(dot);
    const QString prefix = directory + QLatin1Char('/') + baseName;
    QString candidate = prefix + suffix;
    // Random numbers as before, but a bounded search, then the numbers in turn, so that a full
    // folder ends the search instead of looping.
    for (int attempt = 0; QFile::exists(candidate) && attempt < kMaxFileNameAttempts; ++attempt)
        candidate = prefix + QString::number(QRandomGenerator::global()->bounded(1000)) + suffix;
    for (int number = 0; QFile::exists(candidate) && number < kMaxFileNameAttempts; ++number)
        candidate = prefix + QString::number(number) + suffix;
    return QFile::exists(candidate) ? QString() : candidate;
}

void ToolSettings::apply()
{
    if (!m_widget)
        return;
    ExternalToolManager *manager = ExternalToolManager::instance();
    QTC_ASSERT(manager, return );
    m_widget->apply();

    QStringList failures;
    const auto write = [this, &failures](ExternalTool *tool) {
        QString error;
        // A write that failed because the folder could not be made tries to make it again.
        if (!tool->fileName().isEmpty())
            makeUserToolsDirectory();
        if (tool->fileName().isEmpty()) {
            failures
                << tr("No free file name for the external tool \"%1\".").arg(tool->displayName());
        } else if (!tool->writeToFile(&error)) {
            failures << tr("Could not write the external tool \"%1\" to %2: %3")
                            .arg(tool->displayName(), QDir::toNativeSeparators(tool->fileName()),
                                error);
        } else {
            m_unsavedToolIds.remove(tool->id());
            return;
        }
        // The manager gets the tool as edited all the same; this keeps the next apply from
        // taking it for saved.
        m_unsavedToolIds.insert(tool->id());
    };
    const auto remove = [&failures](const QString &fileName) {
        QFile file(fileName);
        // A file that is gone already is what the removal wants.
        if (!file.remove() && file.exists()) {
            failures << tr("Could not delete %1: %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString());
        }
    };

    QMap<QString, ExternalTool *> originalTools = manager->toolsById();
    const QMap<QString, QList<ExternalTool *>> newToolsMap = m_widget->tools();
    const QMap<QString, QStringList> heldPlaces = placesById(manager->toolsByCategory());
    const QMap<QString, QStringList> pagePlaces = placesById(newToolsMap);
    takeEditsFromLaterPlaces(newToolsMap, originalTools);
    // A tool listed under several categories is one tool: the record given to the manager for
    // its first place stands in every later one, and the page's copies there become equal to
    // the first, so that the next apply finds nothing changed.
    QMap<QString, ExternalTool *> placedTools;
    QMap<QString, ExternalTool *> firstPageCopies;
    QMap<QString, QList<ExternalTool *>> resultMap;
    for (auto it = newToolsMap.cbegin(); it != newToolsMap.cend(); ++it) {
        QList<ExternalTool *> items;
        for (ExternalTool *tool : it.value()) {
            if (ExternalTool *placed = placedTools.value(tool->id())) {
                ExternalTool *first = firstPageCopies.value(tool->id());
                if (first && *tool != *first)
                    *tool = *first;
                items.append(placed);
                continue;
            }
            ExternalTool *toolToAdd = nullptr;
            if (ExternalTool *originalTool = originalTools.take(tool->id())) {
                // The description's category follows a move of the tool. A tool left where it
                // stood, or still in the category of its description, keeps it: the places
                // it has besides come from the arrangement in the settings.
                const QStringList places = pagePlaces.value(tool->id());
                if (!tool->preset() && places != heldPlaces.value(tool->id())
                    && !places.contains(tool->category())) {
                    tool->setCategory(it.key());
                }
                if (*tool == *originalTool && !m_unsavedToolIds.contains(tool->id())) {
                    toolToAdd = originalTool;
                } else if (tool->preset() && *tool != *tool->preset()) {
                    // Edited preset: its own file, the preset's stays as it is.
                    if (tool->fileName() == tool->preset()->fileName()
                        || tool->fileName().isEmpty()) {
                        tool->setFileName(
                            freeUserToolFilePath(QFileInfo(tool->preset()->fileName()).fileName()));
                    }
                    write(tool);
                } else if (tool->preset() && *tool == *tool->preset()) {
                    // Reset to the preset: the user's file that overrode it goes.
                    if (originalTool->fileName() != tool->preset()->fileName()
                        && QFile::exists(originalTool->fileName())) {
                        remove(originalTool->fileName());
                    }
                    tool->setFileName(tool->preset()->fileName());
                    m_unsavedToolIds.remove(tool->id());
                } else {
                    // A new tool whose first write found no file name tries again.
                    if (tool->fileName().isEmpty())
                        tool->setFileName(freeUserToolFilePath(tool->id() + QLatin1String(".xml")));
                    write(tool);
                }
                if (!toolToAdd)
                    toolToAdd = new ExternalTool(*tool);
            } else {
                const QString baseId = idFromDisplayName(tool->displayName());
                QString id = baseId;
                int count = 0;
                while (idTaken(newToolsMap, id))
                    id = baseId + QString::number(++count);
                tool->setId(id);
                tool->setFileName(freeUserToolFilePath(id + QLatin1String(".xml")));
                write(tool);
                toolToAdd = new ExternalTool(*tool);
            }
            placedTools.insert(toolToAdd->id(), toolToAdd);
            firstPageCopies.insert(tool->id(), tool);
            items.append(toolToAdd);
        }
        if (!items.isEmpty())
            resultMap.insert(it.key(), items);
    }
    for (ExternalTool *tool : qAsConst(originalTools)) {
        m_unsavedToolIds.remove(tool->id());
        QTC_ASSERT(!tool->preset(), continue);
        if (!tool->fileName().isEmpty())
            remove(tool->fileName());
    }
    manager->setToolsByCategory(resultMap);
    // Store the arrangement now rather than at exit, so that a crash cannot lose it.
    manager->writeSettings();
    if (QSettings *settings = ICore::settings())
        settings->sync();

    if (!failures.isEmpty()) {
        const QString text = failures.join(QLatin1Char('\n'));
        if (MessageManager *messages = MessageManager::instance())
            messages->printToOutputPane(text, true);
        // General Messages opens behind the options dialog; the box is seen over it.
        QMessageBox::warning(m_widget, tr("External Tools"), text);
    }
}

void ToolSettings::takeEditsFromLaterPlaces(const QMap<QString, QList<ExternalTool *>> &tools,
    const QMap<QString, ExternalTool *> &heldTools)
{
    QMap<QString, ExternalTool *> firstPlaces;
    for (const QList<ExternalTool *> &list : tools) {
        for (ExternalTool *tool : list) {
            ExternalTool *held = heldTools.value(tool->id());
            if (!held)
                continue;
            ExternalTool *first = firstPlaces.value(tool->id());
            if (!first) {
                firstPlaces.insert(tool->id(), tool);
                continue;
            }
            // The page keeps one copy per place, and the user may have edited any of them.
            if (*first == *held && *tool != *held)
                *first = *tool;
        }
    }
}

void ToolSettings::finish() { }

} // namespace Internal
} // namespace Core
