#include "editormanager.h"

#include "../documentmanager.h"
#include "../icore.h"
#include "../icorelistener.h"
#include "../iexternaleditor.h"
#include "../imode.h"
#include "../modemanager.h"
#include "../settingsdatabase.h"
#include "ieditor.h"

#include <modulix/pluginmanager.h>

#include <QDebug>
#include <QFileDialog>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace Core {

namespace Internal {

// Closes all editors when the main window is about to close.
class EditorClosingCoreListener : public ICoreListener
{
public:
    explicit EditorClosingCoreListener(EditorManager *em)
        : m_em(em)
    {
    }

    bool editorAboutToClose(IEditor *) override { return true; }
    bool coreAboutToClose() override { return m_em->closeAllEditors(false); }

private:
    EditorManager *m_em;
};

} // namespace Internal

static const char documentStatesKey[] = "EditorManager/DocumentStates";
static const char reloadBehaviorKey[] = "EditorManager/ReloadBehavior";
static const char autoSaveEnabledKey[] = "EditorManager/AutoSaveEnabled";
static const char autoSaveIntervalKey[] = "EditorManager/AutoSaveInterval";

EditorManagerPlaceHolder *EditorManagerPlaceHolder::m_current = nullptr;

EditorManagerPlaceHolder::EditorManagerPlaceHolder(IMode *mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(ModeManager::instance(), &ModeManager::currentModeChanged, this,
        &EditorManagerPlaceHolder::currentModeChanged);
    currentModeChanged(ModeManager::currentMode());
}

EditorManagerPlaceHolder::~EditorManagerPlaceHolder()
{
    if (m_current != this)
        return;
    // The editor area outlives the modes: hand it back before our children go.
    if (EditorManager *em = EditorManager::instance()) {
        em->setParent(nullptr);
        em->hide();
    }
    m_current = nullptr;
}

EditorManagerPlaceHolder *EditorManagerPlaceHolder::current()
{
    return m_current;
}

void EditorManagerPlaceHolder::currentModeChanged(IMode *mode)
{
    EditorManager *em = EditorManager::instance();
    if (m_current == this) {
        m_current = nullptr;
        if (em) {
            em->setParent(nullptr);
            em->hide();
        }
    }
    if (!mode || m_mode != mode)
        return;
    m_current = this;
    if (em) {
        layout()->addWidget(em);
        em->show();
    }
}

static EditorManager *m_instance = nullptr;

EditorManager::EditorManager(QWidget *parent)
    : QWidget(parent)
    , m_autoSaveTimer(new QTimer(this))
{
    m_instance = this;
    connect(
        ICore::instance(), &ICore::contextAboutToChange, this, &EditorManager::handleContextChange);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &EditorManager::autoSave);
    updateAutoSave();
}

EditorManager::~EditorManager()
{
    m_instance = nullptr;
    if (m_coreListener) {
        Modulix::PluginManager::removeObject(m_coreListener);
        delete m_coreListener;
    }
}

EditorManager *EditorManager::instance()
{
    return m_instance;
}

void EditorManager::init()
{
    m_coreListener = new Internal::EditorClosingCoreListener(this);
    Modulix::PluginManager::addObject(m_coreListener);
}

void EditorManager::readSettings()
{
    SettingsDatabase *db = ICore::settingsDatabase();
    if (!db)
        return;
    if (db->contains(QLatin1String(reloadBehaviorKey)))
        m_reloadSetting
            = IDocument::ReloadSetting(db->value(QLatin1String(reloadBehaviorKey)).toInt());
    if (db->contains(QLatin1String(autoSaveEnabledKey))) {
        m_autoSaveEnabled = db->value(QLatin1String(autoSaveEnabledKey)).toBool();
        m_autoSaveInterval = db->value(QLatin1String(autoSaveIntervalKey)).toInt();
    }
    updateAutoSave();
}

void EditorManager::saveSettings()
{
    SettingsDatabase *db = ICore::settingsDatabase();
    if (!db)
        return;
    db->setValue(QLatin1String(reloadBehaviorKey), int(m_reloadSetting));
    db->setValue(QLatin1String(autoSaveEnabledKey), m_autoSaveEnabled);
    db->setValue(QLatin1String(autoSaveIntervalKey), m_autoSaveInterval);
    Q_UNUSED(documentStatesKey)
}

IEditor *EditorManager::currentEditor()
{
    return m_instance ? m_instance->m_currentEditor : nullptr;
}

bool EditorManager::closeAllEditors(bool askAboutModifiedEditors)
{
    Q_UNUSED(askAboutModifiedEditors)
    if (m_currentEditor) {
        m_currentEditor = nullptr;
        emit currentEditorChanged(nullptr);
    }
    return true;
}

QStringList EditorManager::getOpenFileNames() const
{
    return QFileDialog::getOpenFileNames(
        ICore::mainWindow(), tr("Open File"), DocumentManager::fileDialogInitialDirectory());
}

Id EditorManager::getOpenWithEditorId(const QString &fileName, bool *isExternalEditor) const
{
    Q_UNUSED(fileName)
    if (isExternalEditor)
        *isExternalEditor = false;
    return Id();
}

IEditor *EditorManager::openEditor(
    const QString &fileName, const Id &editorId, OpenEditorFlags flags, bool *newEditor)
{
    Q_UNUSED(editorId)
    Q_UNUSED(flags)
    if (newEditor)
        *newEditor = false;
    qWarning() << "EditorManager::openEditor: no editor can open" << fileName;
    return nullptr;
}

bool EditorManager::openExternalEditor(const QString &fileName, const Id &editorId)
{
    Q_UNUSED(fileName)
    Q_UNUSED(editorId)
    return false;
}

IDocument::ReloadSetting EditorManager::reloadSetting() const
{
    return m_reloadSetting;
}

void EditorManager::setReloadSetting(IDocument::ReloadSetting behavior)
{
    m_reloadSetting = behavior;
}

bool EditorManager::autoSaveEnabled() const
{
    return m_autoSaveEnabled;
}

void EditorManager::setAutoSaveEnabled(bool enabled)
{
    m_autoSaveEnabled = enabled;
    updateAutoSave();
}

int EditorManager::autoSaveInterval() const
{
    return m_autoSaveInterval;
}

void EditorManager::setAutoSaveInterval(int minutes)
{
    m_autoSaveInterval = minutes;
    updateAutoSave();
}

void EditorManager::updateAutoSave()
{
    if (m_autoSaveEnabled)
        m_autoSaveTimer->start(m_autoSaveInterval * 60000);
    else
        m_autoSaveTimer->stop();
}

void EditorManager::autoSave() { }

void EditorManager::handleContextChange(IContext *context)
{
    Q_UNUSED(context)
}

} // namespace Core
