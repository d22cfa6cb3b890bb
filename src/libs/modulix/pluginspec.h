#pragma once

#include "modulix_global.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace Modulix {

class IPlugin;
class PluginManagerPrivate;
class PluginSpecPrivate;

// A plugin another one needs, with the least version it needs.
struct MODULIX_EXPORT PluginDependency
{
    QString name;
    QString version;
    bool operator==(const PluginDependency &other) const
    {
        return name == other.name && version == other.version;
    }
};

// A command-line option a plugin understands; parameter is empty for a plain switch.
struct MODULIX_EXPORT PluginArgumentDescription
{
    QString name;
    QString parameter;
    QString description;
};

// What the plugin manager knows of one plugin: its description file (name, version,
// dependencies, options), its library, how far it got through the life cycle, and the reason when
// it failed.
class MODULIX_EXPORT PluginSpec
{
public:
    enum State { Invalid, Read, Resolved, Loaded, Initialized, Running, Stopped, Deleted };

    ~PluginSpec();

    QString name() const;
    QString version() const;
    QString compatVersion() const;
    QString vendor() const;
    QString copyright() const;
    QString description() const;
    QString url() const;
    // A required plugin cannot be switched off by the user.
    bool isRequired() const;
    QList<PluginDependency> dependencies() const;
    QList<PluginArgumentDescription> argumentDescriptions() const;

    // The directory holding the description file and the library.
    QString location() const;
    // The description file.
    QString filePath() const;
    // The library, as it is looked for beside the description file.
    QString libraryPath() const;

    // Whether the user lets the plugin load (kept in the user settings).
    bool isEnabled() const;
    void setEnabled(bool enabled);

    // The plugins this one depends on, once dependencies are resolved.
    QList<PluginSpec *> dependencySpecs() const;
    // True when this plugin has the given name and its version range covers version.
    bool provides(const QString &pluginName, const QString &version) const;

    State state() const;
    bool hasError() const;
    QString errorString() const;
    IPlugin *plugin() const;

    // Compares dotted versions ("2.5.81") numerically: negative, zero or positive.
    static int versionCompare(const QString &version1, const QString &version2);
    static bool isValidVersion(const QString &version);

private:
    PluginSpec();
    Q_DISABLE_COPY(PluginSpec)

    friend class PluginManagerPrivate;
    friend class PluginSpecPrivate;
    PluginSpecPrivate *d;
};

} // namespace Modulix

Q_DECLARE_METATYPE(Modulix::PluginSpec *)
