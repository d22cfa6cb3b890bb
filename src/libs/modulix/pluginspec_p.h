#pragma once

#include "pluginspec.h"

#include <QLibrary>

#include <memory>

QT_BEGIN_NAMESPACE
class QXmlStreamReader;
QT_END_NAMESPACE

namespace Modulix {

class IPlugin;

class PluginSpecPrivate
{
public:
    explicit PluginSpecPrivate(PluginSpec *spec)
        : q(spec)
    {
    }

    bool read(const QString &fileName);
    bool resolveDependencies(const QList<PluginSpec *> &specs);
    bool loadLibrary(const QByteArray &expectedVerificationData);
    bool initializePlugin(const QStringList &arguments);
    bool initializeExtensions();
    bool delayedInitialize();
    int prepareShutdown();
    void kill();

    bool reportError(const QString &text);

    PluginSpec *q;

    QString name;
    QString version;
    QString compatVersion;
    QString vendor;
    QString copyright;
    QString description;
    QString url;
    bool required = false;
    bool enabled = true;
    QList<PluginDependency> dependencies;
    QList<PluginArgumentDescription> argumentDescriptions;

    QString location;
    QString filePath;

    QList<PluginSpec *> dependencySpecs;
    PluginSpec::State state = PluginSpec::Invalid;
    bool hasError = false;
    QString errorString;

    std::unique_ptr<QLibrary> library;
    IPlugin *plugin = nullptr;

private:
    void readPluginElement(QXmlStreamReader &reader);
    void readDependencies(QXmlStreamReader &reader);
    void readArguments(QXmlStreamReader &reader);
};

} // namespace Modulix
