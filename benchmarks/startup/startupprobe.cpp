// Loaded into the real host by bench_startup (through VX_EXTRA_PLUGIN_PATHS): reports on stdout
// as soon as the core says the window is open, with the memory held then, and closes the window
// on the next turn of the event loop, which ends the program.

#include "residentmemory.h"

#include <core/icore.h>
#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>

#include <QMainWindow>
#include <QTextStream>
#include <QTimer>

namespace {

class StartupProbePlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    bool initializePlugin(const QStringList &, QString *) override
    {
        connect(Core::ICore::instance(), &Core::ICore::coreOpened, this, [] {
            QTextStream(stdout) << "opened" << Qt::endl
                                << "resident " << residentMemoryKiB() << Qt::endl;
            QTimer::singleShot(0, Core::ICore::mainWindow(), &QWidget::close);
        });
        return true;
    }
    void allPluginsInitialized() override { }
};

} // namespace

MODULIX_EXPORT_PLUGIN(StartupProbePlugin)

#include "startupprobe.moc"
