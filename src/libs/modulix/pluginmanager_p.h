#pragma once

#include "pluginmanager.h"

#include <QList>
#include <QPointer>
#include <QReadWriteLock>

namespace Modulix {

class PluginManagerPrivate
{
public:
    explicit PluginManagerPrivate(PluginManager *q) : q(q) {}

    PluginManager *q;
    QList<QObject *> allObjects; // guarded by lock
    mutable QReadWriteLock lock;
    QPointer<QSettings> settings;
    QSettings *globalSettings = nullptr;
};

} // namespace Modulix
