#pragma once

#include "../core_global.h"
#include "../id.h"
#include "../idocument.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace Core {

class IContext;
class IEditor;
class IMode;

namespace Internal {
class EditorClosingCoreListener;
class MainWindow;
}

// The place of the editor area inside one mode's widget. While its mode is current it hosts
// the one editor manager widget.
class CORE_EXPORT EditorManagerPlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit EditorManagerPlaceHolder(IMode *mode, QWidget *parent = nullptr);
    ~EditorManagerPlaceHolder() override;

    static EditorManagerPlaceHolder *current();

private:
    void currentModeChanged(IMode *mode);

    IMode *m_mode;
    static EditorManagerPlaceHolder *m_current;
};

// The editor area: opens, places, activates and closes editors.
class CORE_EXPORT EditorManager : public QWidget
{
    Q_OBJECT

public:
    enum OpenEditorFlag {
        NoActivate = 1,
        IgnoreNavigationHistory = 2,
        SwitchToPreferredMode = 4,
        AllowLineNumberSuffix = 8
    };
    Q_DECLARE_FLAGS(OpenEditorFlags, OpenEditorFlag)

    explicit EditorManager(QWidget *parent);
    ~EditorManager() override;

    static EditorManager *instance();

    // Second construction step, run when all plugins are initialised.
    void init();

    void readSettings();
    void saveSettings();

    static IEditor *currentEditor();
    // Closes every editor; false when one refused to close.
    bool closeAllEditors(bool askAboutModifiedEditors = true);

    QStringList getOpenFileNames() const;
    Id getOpenWithEditorId(const QString &fileName, bool *isExternalEditor = nullptr) const;

    static IEditor *openEditor(const QString &fileName, const Id &editorId = Id(),
        OpenEditorFlags flags = OpenEditorFlags(), bool *newEditor = nullptr);
    static bool openExternalEditor(const QString &fileName, const Id &editorId);

    IDocument::ReloadSetting reloadSetting() const;
    void setReloadSetting(IDocument::ReloadSetting behavior);
    bool autoSaveEnabled() const;
    void setAutoSaveEnabled(bool enabled);
    int autoSaveInterval() const;
    void setAutoSaveInterval(int minutes);

signals:
    void currentEditorChanged(Core::IEditor *editor);

private slots:
    void handleContextChange(Core::IContext *context);
    void autoSave();

private:
    void updateAutoSave();

    Internal::EditorClosingCoreListener *m_coreListener = nullptr;
    IEditor *m_currentEditor = nullptr;
    IDocument::ReloadSetting m_reloadSetting = IDocument::AskEveryTime;
    bool m_autoSaveEnabled = true;
    int m_autoSaveInterval = 5;
    QTimer *m_autoSaveTimer;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EditorManager::OpenEditorFlags)

} // namespace Core
