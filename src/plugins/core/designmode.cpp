/*
 * Keeps the mode's visible widget, enabled state and context in step with the current editor. Each
 * editor change runs through currentEditorChanged(), which looks for the first registration that
 * names the document's MIME type. The context reaches ICore on two paths: setActiveContext() swaps
 * it while the mode is current, and updateContext() adds or removes it when the mode is entered or
 * left. Both rely on m_activeContext as the record of what this mode contributes.
 */
#include "designmode.h"

#include "coreconstants.h"
#include "editormanager/editormanager.h"
#include "editormanager/ieditor.h"
#include "icore.h"
#include "icorelistener.h"
#include "idocument.h"
#include "lazyiconengine.h"
#include "modemanager.h"

#include <modulix/pluginmanager.h>

#include <QIcon>
#include <QPointer>
#include <QStackedWidget>

namespace Core {
namespace Internal {

// Resets the mode before the main window closes, so no design widget outlives its editor
// in the effective context.
class DesignModeCoreListener : public ICoreListener
{
public:
    explicit DesignModeCoreListener(DesignMode *mode)
        : m_mode(mode)
    {
    }

    bool coreAboutToClose() override
    {
        m_mode->currentEditorChanged(nullptr);
        return true;
    }

private:
    DesignMode *m_mode;
};

// One registration. The entry belongs to m_editors but the widget does not: deleting an entry
// leaves the widget alone.
struct DesignWidgetEntry
{
    QStringList mimeTypes;
    Context context;
    QWidget *widget = nullptr;
};

class DesignModePrivate
{
public:
    explicit DesignModePrivate(DesignMode *q)
        : m_coreListener(new DesignModeCoreListener(q))
        , m_stackWidget(new QStackedWidget)
    {
    }

    DesignModeCoreListener *m_coreListener;
    QPointer<IEditor> m_currentEditor;
    bool m_isRequired = false;
    QList<DesignWidgetEntry *> m_editors;
    // Guarded: once the mode is pooled, the mode stack owns the widget and may delete it first.
    QPointer<QStackedWidget> m_stackWidget;
    Context m_activeContext;
};

} // namespace Internal

using namespace Internal;

DesignMode *DesignMode::m_instance = nullptr;

DesignMode::DesignMode()
    : d(new DesignModePrivate(this))
{
    m_instance = this;

    setObjectName(QLatin1String("DesignMode"));
    setEnabled(false);
    setContext(Context(Constants::C_DESIGN_MODE));
    setWidget(d->m_stackWidget);
    setDisplayName(tr("Design"));
    setIcon(LazyIconEngine::icon(QLatin1String(":/fancyactionbar/images/mode_Design.png")));
    setPriority(Constants::P_MODE_DESIGN);
    setId(Id(Constants::MODE_DESIGN));
    setType(Id(Constants::MODE_DESIGN_TYPE));

    Modulix::PluginManager::addObject(d->m_coreListener);

    if (EditorManager *em = EditorManager::instance()) {
        connect(em, &EditorManager::currentEditorChanged, this, &DesignMode::currentEditorChanged);
    }
    if (ModeManager *mm = ModeManager::instance())
        connect(mm, &ModeManager::currentModeChanged, this, &DesignMode::updateContext);
}

DesignMode::~DesignMode()
{
    // The listener leaves the object pool before it is deleted, so the pool keeps no dangling
    // pointer.
    Modulix::PluginManager::removeObject(d->m_coreListener);
    delete d->m_coreListener;
    qDeleteAll(d->m_editors);
    // Once pooled, the mode stack owns the stacked widget. A mode that never joined deletes
    // its own empty stack, after handing the design widgets back to the plugins that own them.
    if (d->m_stackWidget && !d->m_stackWidget->parent()) {
        while (d->m_stackWidget->count() > 0) {
            // removeWidget() takes the widget out of the layout but leaves the stack as its
            // parent, so without setParent(nullptr) deleting the stack would delete the plugins'
            // widgets too. Index 0 is read each time because the remaining widgets move up.
            QWidget *widget = d->m_stackWidget->widget(0);
            d->m_stackWidget->removeWidget(widget);
            widget->setParent(nullptr);
        }
        delete d->m_stackWidget.data();
    }
    delete d;
    m_instance = nullptr;
}

DesignMode *DesignMode::instance()
{
    return m_instance;
}

// Nothing in this class clears the flag again, so unregistering the last design widget leaves the
// mode required.
void DesignMode::setDesignModeIsRequired()
{
    d->m_isRequired = true;
}

bool DesignMode::designModeIsRequired() const
{
    return d->m_isRequired;
}

void DesignMode::registerDesignWidget(
    QWidget *widget, const QStringList &mimeTypes, const Context &context)
{
    setDesignModeIsRequired();
    if (d->m_stackWidget)
        d->m_stackWidget->addWidget(widget);
    auto entry = new DesignWidgetEntry;
    entry->mimeTypes = mimeTypes;
    entry->context = context;
    entry->widget = widget;
    d->m_editors.append(entry);
}

void DesignMode::unregisterDesignWidget(QWidget *widget)
{
    if (d->m_stackWidget)
        d->m_stackWidget->removeWidget(widget);
    for (int i = 0; i < d->m_editors.size(); ++i) {
        if (d->m_editors.at(i)->widget == widget) {
            delete d->m_editors.takeAt(i);
            break;
        }
    }
}

// Types appear in the order of registration, and a type named by two registrations appears twice.
QStringList DesignMode::registeredMimeTypes() const
{
    QStringList rc;
    for (const DesignWidgetEntry *entry : qAsConst(d->m_editors))
        rc += entry->mimeTypes;
    return rc;
}

void DesignMode::setActiveContext(const Context &context)
{
    if (d->m_activeContext == context)
        return;
    // In any other mode the context is only recorded; updateContext() adds it once this mode is
    // entered.
    if (ModeManager::currentMode() == this)
        ICore::updateAdditionalContexts(d->m_activeContext, context);
    d->m_activeContext = context;
}

void DesignMode::currentEditorChanged(IEditor *editor)
{
    if (editor && d->m_currentEditor.data() == editor)
        return;

    bool mimeEditorAvailable = false;
    if (editor) {
        if (IDocument *document = editor->document()) {
            const QString mimeType = document->mimeType();
            if (!mimeType.isEmpty()) {
                // The first match wins: if two registrations name the same type, the earlier one
                // supplies both the widget and the context.
                for (const DesignWidgetEntry *entry : qAsConst(d->m_editors)) {
                    if (entry->mimeTypes.contains(mimeType)) {
                        if (d->m_stackWidget)
                            d->m_stackWidget->setCurrentWidget(entry->widget);
                        setActiveContext(entry->context);
                        mimeEditorAvailable = true;
                        setEnabled(true);
                        break;
                    }
                }
            }
        }
    }

    // The QPointer is null if the previous editor has been deleted, and then there is no
    // connection left to remove.
    if (d->m_currentEditor)
        disconnect(d->m_currentEditor.data(), &IEditor::changed, this, &DesignMode::updateActions);

    if (!mimeEditorAvailable) {
        // Withdraw the design widget's context while this mode may still be current, and leave
        // the mode before disabling it.
        setActiveContext(Context());
        if (ModeManager::currentMode() == this)
            ModeManager::activateMode(Id(Constants::MODE_EDIT));
        setEnabled(false);
        // Forgetting the editor lets a later call with the same one get past the check at the top
        // and search again, for instance after a design widget for its type was registered.
        d->m_currentEditor.clear();
        emit actionsUpdated(nullptr);
        return;
    }

    d->m_currentEditor = editor;
    if (d->m_currentEditor)
        connect(d->m_currentEditor.data(), &IEditor::changed, this, &DesignMode::updateActions);
    emit actionsUpdated(d->m_currentEditor.data());
}

void DesignMode::updateActions()
{
    emit actionsUpdated(d->m_currentEditor.data());
}

// The first argument is the context to take out, the second the one to put in. When
// currentEditorChanged() leaves the mode for lack of a match, m_activeContext is already empty, so
// nothing is removed twice.
void DesignMode::updateContext(IMode *newMode, IMode *oldMode)
{
    if (newMode == this)
        ICore::updateAdditionalContexts(Context(), d->m_activeContext);
    else if (oldMode == this)
        ICore::updateAdditionalContexts(d->m_activeContext, Context());
}

} // namespace Core
