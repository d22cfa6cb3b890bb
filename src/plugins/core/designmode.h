#pragma once

#include "core_global.h"
#include "imode.h"

#include <QStringList>

namespace Core {

class IEditor;

namespace Internal {
class DesignModePrivate;
}

// The mode in which design editors of other plugins show their widgets. It joins the mode
// selector only when some plugin asked for it before all plugins were initialised. It follows
// the current editor: a design widget registered for the editor's MIME type is shown and the
// mode enabled; otherwise the mode is disabled and, if it was current, the edit mode takes over.
class CORE_EXPORT DesignMode : public IMode
{
    Q_OBJECT

public:
    DesignMode();
    ~DesignMode() override;

    static DesignMode *instance();

    void setDesignModeIsRequired();
    bool designModeIsRequired() const;

    // Takes effect at the next change of the current editor.
    void registerDesignWidget(
        QWidget *widget, const QStringList &mimeTypes, const Context &context);
    void unregisterDesignWidget(QWidget *widget);

    QStringList registeredMimeTypes() const;

    void setActiveContext(const Context &context);

signals:
    void actionsUpdated(Core::IEditor *editor);

public slots:
    void currentEditorChanged(Core::IEditor *editor);

private slots:
    void updateActions();
    void updateContext(Core::IMode *newMode, Core::IMode *oldMode);

private:
    Internal::DesignModePrivate *d;
    static DesignMode *m_instance;
    friend class Internal::DesignModePrivate;
};

} // namespace Core
