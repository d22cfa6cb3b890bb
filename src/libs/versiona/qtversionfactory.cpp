#include "qtversionfactory.h"

#include <modulix/pluginmanager.h>

#include <algorithm>

namespace Versiona {

QtVersionFactory::QtVersionFactory(QObject *parent)
    : QObject(parent)
{
}

QtVersionFactory::~QtVersionFactory() = default;

BaseQtVersion *QtVersionFactory::createQtVersionFromQMakePath(const Utils::FileName &qmakePath,
    ProFileEvaluator *evaluator, bool isAutoDetected, const QString &autoDetectionSource)
{
    QList<QtVersionFactory *> factories = Modulix::PluginManager::getObjects<QtVersionFactory>();
    std::stable_sort(factories.begin(), factories.end(),
        [](QtVersionFactory *a, QtVersionFactory *b) { return a->priority() > b->priority(); });
    for (QtVersionFactory *factory : factories) {
        if (BaseQtVersion *version
            = factory->create(qmakePath, evaluator, isAutoDetected, autoDetectionSource))
            return version;
    }
    return nullptr;
}

BaseQtVersion *QtVersionFactory::restoreQtVersion(const QString &type, const QVariantMap &data)
{
    for (QtVersionFactory *factory : Modulix::PluginManager::getObjects<QtVersionFactory>()) {
        if (factory->canRestore(type))
            return factory->restore(type, data);
    }
    return nullptr;
}

} // namespace Versiona
