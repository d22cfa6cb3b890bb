#include <modulix/pluginmanager.h>

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QLatin1String("Veltranix"));
    app.setOrganizationName(QLatin1String("Corlith"));
    app.setApplicationVersion(QLatin1String(VX_VERSION));
    Modulix::PluginManager pluginManager;
    QTextStream(stderr) << "veltranix: no plugins are loaded yet\n";
    return 1;
}
