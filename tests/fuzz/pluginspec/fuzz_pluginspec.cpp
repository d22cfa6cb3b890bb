// Plugin descriptions (".pluginspec") in a plugin directory: reading them, resolving the
// dependencies between them and ordering them for loading. The input holds up to three
// descriptions separated by lines "----", so that dependencies between them (and cycles)
// occur; no library is loaded.

#include "fuzzing.h"

#include <modulix/pluginmanager.h>
#include <modulix/pluginspec.h>

namespace {
QString s_directory;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    new Modulix::PluginManager;
    s_directory = Fuzzing::scratchDirectory() + QLatin1String("/plugins");
    QDir().mkpath(s_directory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzzing::bytes(data, size).split('\n');
    QList<QByteArray> files({ QByteArray() });
    for (const QByteArray &line : parts) {
        if (line == "----" && files.size() < 3) {
            files.append(QByteArray());
            continue;
        }
        files.last() += line + '\n';
    }
    const char *names[] = { "/A.pluginspec", "/B.pluginspec", "/C.pluginspec" };
    for (int i = 0; i < 3; ++i) {
        const QString fileName = s_directory + QLatin1String(names[i]);
        if (i < files.size())
            Fuzzing::writeFile(fileName, files.at(i));
        else
            QFile::remove(fileName);
    }

    Modulix::PluginManager::setPluginPaths(QStringList(s_directory));
    for (Modulix::PluginSpec *spec : Modulix::PluginManager::plugins()) {
        spec->name();
        spec->version();
        spec->errorString();
        spec->dependencies();
        spec->dependencySpecs();
        spec->provides(QLatin1String("Core"), QLatin1String("2.5.81"));
    }
    Modulix::PluginManager::loadQueue();
    return 0;
}
