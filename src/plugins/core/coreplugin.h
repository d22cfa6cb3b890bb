#pragma once

#include <modulix/iplugin.h>

namespace Core {

class DesignMode;

namespace Internal {

class EditMode;
class MainWindow;

// The core plugin object. It owns the main window, which creates and owns every manager of the
// core, and the two modes the core contributes itself.
class CorePlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    CorePlugin();
    ~CorePlugin() override;

    bool initializePlugin(const QStringList &arguments, QString *errorMessage) override;
    void allPluginsInitialized() override;
    bool initializeLater() override;
    int prepareShutdown() override;
    void handleRemoteCommand(const QStringList &options, const QStringList &arguments) override;

    MainWindow *mainWindow() const { return m_mainWindow; }
    EditMode *editMode() const { return m_editMode; }
    DesignMode *designMode() const { return m_designMode; }

    // The first step of initializePlugin(): "-color <name>" and "-presentationMode".
    void parseArguments(const QStringList &arguments);

public slots:
    void fileOpenRequest(const QString &fileName);
    // The host's request at the end of the session (SIGTERM, SIGHUP, SIGINT).
    void closeWithoutQuestions();

private:
    MainWindow *m_mainWindow;
    EditMode *m_editMode = nullptr;
    DesignMode *m_designMode = nullptr;
};

} // namespace Internal
} // namespace Core
