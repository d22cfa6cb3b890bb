#pragma once

#include "../core_global.h"
#include "../id.h"
#include "../idocument.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QTextCodec;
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
                               OpenEditorFlags flags = OpenEditorFlags(),
                               bool *newEditor = nullptr);
    // Makes an open editor the current one.
    IEditor *activateEditor(IEditor *editor, OpenEditorFlags flags = OpenEditorFlags());
    QList<IEditor *> openedEditors() const;
    // Removes a line-number suffix (":12", "+12", a lone ":") from the name in place and
    // returns it, separator included; a null string when there is none.
    static QString splitLineNumber(QString *fileName);
    static bool openExternalEditor(const QString &fileName, const Id &editorId);

    // The codec named by "General/DefaultFileEncoding", else the locale's.
    static const QTextCodec *defaultTextCodec();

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
    void editorDestroyed(QObject *editor);

    Internal::EditorClosingCoreListener *m_coreListener = nullptr;
    IEditor *m_currentEditor = nullptr;
    QList<IEditor *> m_editors;
    IDocument::ReloadSetting m_reloadSetting = IDocument::AskEveryTime;
    bool m_autoSaveEnabled = true;
    int m_autoSaveInterval = 5;
    QTimer *m_autoSaveTimer;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EditorManager::OpenEditorFlags)

} // namespace Core
