#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

namespace Internal {
class CorePlugin;
class MainWindow;
}

// Registers documentation with the help collection. The help engine exists only after
// the core's delayed initialisation; until then requests are queued.
class CORE_EXPORT HelpManager : public QObject
{
    Q_OBJECT

public:
    explicit HelpManager(QObject *parent = nullptr);
    ~HelpManager() override;

    static HelpManager *instance();

    bool isSetUp() const { return !m_awaitingSetup; }

signals:
    void setupFinished();

private:
    void setupHelpManager();

    bool m_awaitingSetup = true;

    friend class Internal::CorePlugin;
    friend class Internal::MainWindow;
};

} // namespace Core
