#include "editormanager.h"

#include "ieditor.h"
#include "../documentmanager.h"
#include "../icore.h"
#include "../icorelistener.h"
#include "../iexternaleditor.h"
#include "../imode.h"
#include "../ieditorfactory.h"
#include "../mimedatabase.h"
#include "../modemanager.h"
#include "../settingsdatabase.h"

#include <modulix/pluginmanager.h>

#include <QDebug>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMainWindow>
#include <QSettings>
#include <QTextCodec>
#include <QTimer>
#include <QVBoxLayout>

namespace Core {

namespace Internal {

// Closes all editors when the main window is about to close.
class EditorClosingCoreListener : public ICoreListener
{
public:
    explicit EditorClosingCoreListener(EditorManager *em) : m_em(em) {}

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
    connect(ModeManager::instance(), &ModeManager::currentModeChanged,
            this, &EditorManagerPlaceHolder::currentModeChanged);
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
    connect(ICore::instance(), &ICore::contextAboutToChange,
            this, &EditorManager::handleContextChange);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &EditorManager::autoSave);
    updateAutoSave();
}

EditorManager::~EditorManager()
{
    // Editors are children; they must not call back into a half-destroyed manager.
    for (IEditor *editor : qAsConst(m_editors))
        disconnect(editor, &QObject::destroyed, this, &EditorManager::editorDestroyed);
    m_currentEditor = nullptr;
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
    // Stored numbers are checked: a damaged file must not give an enum value that does not
    // exist or an interval that overflows the timer. Out of range, the default stays.
    if (db->contains(QLatin1String(reloadBehaviorKey))) {
        const int behavior = db->value(QLatin1String(reloadBehaviorKey)).toInt();
        if (behavior >= IDocument::AskEveryTime && behavior <= IDocument::IgnoreExternalChanges)
            m_reloadSetting = IDocument::ReloadSetting(behavior);
    }
    if (db->contains(QLatin1String(autoSaveEnabledKey))) {
        m_autoSaveEnabled = db->value(QLatin1String(autoSaveEnabledKey)).toBool();
        const int interval = db->value(QLatin1String(autoSaveIntervalKey)).toInt();
        if (interval >= 1 && interval <= 99) // what the "General" page offers
            m_autoSaveInterval = interval;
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
    const QList<IEditor *> editors = m_editors;
    m_editors.clear();
    if (m_currentEditor) {
        m_currentEditor = nullptr;
        emit currentEditorChanged(nullptr);
    }
    for (IEditor *editor : editors) {
        disconnect(editor, &QObject::destroyed, this, &EditorManager::editorDestroyed);
        ICore::removeContextObject(editor);
        delete editor;
    }
    return true;
}

QStringList EditorManager::getOpenFileNames() const
{
    return QFileDialog::getOpenFileNames(ICore::mainWindow(), tr("Open File"),
                                         DocumentManager::fileDialogInitialDirectory());
}

Id EditorManager::getOpenWithEditorId(const QString &fileName, bool *isExternalEditor) const
{
    Q_UNUSED(fileName)
    if (isExternalEditor)
        *isExternalEditor = false;
    return Id();
}

QString EditorManager::splitLineNumber(QString *fileName)
{
    int pos = fileName->size();
    while (pos > 0 && fileName->at(pos - 1).isNumber())
        --pos;
    if (pos == 0)
        return QString();
    const QChar separator = fileName->at(pos - 1);
    if (separator != QLatin1Char(':') && separator != QLatin1Char('+'))
        return QString();
    const QString candidate = fileName->mid(pos);
    bool ok = true;
    if (!candidate.isEmpty())
        candidate.toInt(&ok, 10);
    if (!ok)
        return QString();
    const QString suffix = fileName->mid(pos - 1);
    fileName->truncate(pos - 1);
    return suffix;
}

static IEditorFactory *editorFactoryForFile(const QString &fileName)
{
    QString typeName = QLatin1String("text/plain");
    if (MimeDatabase *db = ICore::mimeDatabase()) {
        if (const MimeType type = db->findByFile(QFileInfo(fileName)))
            typeName = type.type();
    }
    for (IEditorFactory *factory : Modulix::PluginManager::getObjects<IEditorFactory>()) {
        if (factory->mimeTypes().contains(typeName))
            return factory;
    }
    qWarning("%s unable to find an editor factory for %s (%s)", Q_FUNC_INFO, qPrintable(fileName),
        qPrintable(typeName));
    return nullptr;
}

IEditor *EditorManager::openEditor(const QString &fileName, const Id &editorId,
                                   OpenEditorFlags flags, bool *newEditor)
{
    Q_UNUSED(editorId)
    EditorManager *em = m_instance;
    if (!em)
        return nullptr;
    QString name = fileName;
    int line = -1;
    if (flags & AllowLineNumberSuffix) {
        const QString suffix = splitLineNumber(&name);
        if (!suffix.isNull())
            line = suffix.mid(1).toInt();
    }
    if (name.isEmpty())
        return nullptr;
    if (newEditor)
        *newEditor = false;

    const QString cleanName = QFileInfo(name).absoluteFilePath();
    for (IEditor *editor : qAsConst(em->m_editors)) {
        IDocument *document = editor->document();
        if (document && QFileInfo(document->fileName()).absoluteFilePath() == cleanName) {
            if (flags & AllowLineNumberSuffix)
                editor->gotoLine(line, -1);
            return em->activateEditor(editor, flags);
        }
    }

    IEditorFactory *factory = editorFactoryForFile(name);
    if (!factory)
        return nullptr;
    IEditor *editor = factory->createEditor(em);
    if (!editor)
        return nullptr;

    QString errorString;
    if (!editor->openFile(&errorString, name, name)) {
        QMessageBox::critical(ICore::mainWindow(), tr("File Error"), errorString);
        delete editor;
        return nullptr;
    }

    em->m_editors.append(editor);
    connect(editor, &QObject::destroyed, em, &EditorManager::editorDestroyed);
    if (QWidget *w = editor->widget()) {
        if (!em->layout()) {
            auto layout = new QVBoxLayout(em);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        em->layout()->addWidget(w);
    }
    ICore::addContextObject(editor);
    if (IDocument *document = editor->document())
        DocumentManager::addToRecentFiles(document->fileName(), editorId);
    if (newEditor)
        *newEditor = true;
    IEditor *result = em->activateEditor(editor, flags);
    if (flags & AllowLineNumberSuffix)
        editor->gotoLine(line, -1);
    return result;
}

IEditor *EditorManager::activateEditor(IEditor *editor, OpenEditorFlags flags)
{
    if (!editor || !m_editors.contains(editor))
        return nullptr;
    if (flags & NoActivate)
        return editor;
    for (IEditor *other : qAsConst(m_editors)) {
        if (other != editor && other->widget())
            other->widget()->hide();
    }
    if (QWidget *w = editor->widget())
        w->show();
    if (flags & SwitchToPreferredMode)
        ModeManager::activateMode(Id("Edit"));
    if (m_currentEditor != editor) {
        m_currentEditor = editor;
        emit currentEditorChanged(editor);
    }
    if (QWidget *w = editor->widget())
        w->setFocus(Qt::OtherFocusReason);
    return editor;
}

QList<IEditor *> EditorManager::openedEditors() const
{
    return m_editors;
}

void EditorManager::editorDestroyed(QObject *editor)
{
    // Only the address is left of an editor that is being destroyed.
    for (int i = m_editors.size() - 1; i >= 0; --i) {
        if (static_cast<QObject *>(m_editors.at(i)) == editor)
            m_editors.removeAt(i);
    }
    if (static_cast<QObject *>(m_currentEditor) == editor) {
        m_currentEditor = m_editors.isEmpty() ? nullptr : m_editors.last();
        emit currentEditorChanged(m_currentEditor);
    }
}

static IExternalEditor *externalEditorById(const Id &id)
{
    const QList<IExternalEditor *> editors = Modulix::PluginManager::getObjects<IExternalEditor>();
    for (IExternalEditor *editor : editors) {
        if (editor->id() == id)
            return editor;
    }
    return nullptr;
}

bool EditorManager::openExternalEditor(const QString &fileName, const Id &editorId)
{
    IExternalEditor *editor = externalEditorById(editorId);
    if (!editor)
        return false;
    QString errorMessage;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = editor->launchEditor(fileName, &errorMessage);
    QApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::critical(ICore::mainWindow(), tr("Opening File"), errorMessage);
    return ok;
}

const QTextCodec *EditorManager::defaultTextCodec()
{
    QSettings *settings = ICore::settings();
    if (settings) {
        const QByteArray name
            = settings->value(QLatin1String("General/DefaultFileEncoding")).toByteArray();
        if (!name.isEmpty()) {
            if (const QTextCodec *codec = QTextCodec::codecForName(name))
                return codec;
        }
    }
    return QTextCodec::codecForLocale();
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

void EditorManager::autoSave()
{
}

void EditorManager::handleContextChange(IContext *context)
{
    Q_UNUSED(context)
}

} // namespace Core
