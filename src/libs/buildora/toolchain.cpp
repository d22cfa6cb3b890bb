#include "toolchain.h"

#include "toolchainmanager.h"

#include <QCoreApplication>
#include <QUuid>

namespace Buildora {

static const char idKey[] = "Buildora.ToolChain.Id";
static const char displayNameKey[] = "Buildora.ToolChain.DisplayName";
static const char autoDetectKey[] = "Buildora.ToolChain.Autodetect";

static QString uniquePart()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

class ToolChainPrivate
{
public:
    QString id;
    QString displayName;
    bool autoDetected = false;
};

ToolChain::ToolChain(const QString &typeId, bool autoDetected)
    : d(new ToolChainPrivate)
{
    d->id = typeId + QLatin1Char(':') + uniquePart();
    d->autoDetected = autoDetected;
}

ToolChain::ToolChain(const ToolChain &other)
    : d(new ToolChainPrivate)
{
    d->id = other.typeId() + QLatin1Char(':') + uniquePart();
    d->autoDetected = false;
    d->displayName = QCoreApplication::translate("Buildora::ToolChain", "Clone of %1")
                         .arg(other.displayName());
}

ToolChain::~ToolChain()
{
    delete d;
}

QString ToolChain::displayName() const
{
    return d->displayName;
}

void ToolChain::setDisplayName(const QString &name)
{
    if (d->displayName == name)
        return;
    d->displayName = name;
    toolChainUpdated();
}

bool ToolChain::isAutoDetected() const
{
    return d->autoDetected;
}

QString ToolChain::id() const
{
    return d->id;
}

QString ToolChain::typeId() const
{
    const int colon = d->id.indexOf(QLatin1Char(':'));
    return colon < 0 ? d->id : d->id.left(colon);
}

QStringList ToolChain::proposedMkspecs() const
{
    return QStringList();
}

Utils::FileName ToolChain::suggestedDebugger() const
{
    return Utils::FileName();
}

bool ToolChain::operator==(const ToolChain &other) const
{
    return typeId() == other.typeId();
}

bool ToolChain::canClone() const
{
    return true;
}

QVariantMap ToolChain::toMap() const
{
    QVariantMap result;
    result.insert(QLatin1String(idKey), d->id);
    result.insert(QLatin1String(displayNameKey), d->displayName);
    result.insert(QLatin1String(autoDetectKey), d->autoDetected);
    return result;
}

bool ToolChain::fromMap(const QVariantMap &data)
{
    const QString id = data.value(QLatin1String(idKey)).toString();
    if (!id.contains(QLatin1Char(':')))
        return false;
    d->id = id;
    d->displayName = data.value(QLatin1String(displayNameKey)).toString();
    // The caller decides about auto-detection: restored tool chains stay what they were made.
    return true;
}

QString ToolChain::idFromMap(const QVariantMap &data)
{
    return data.value(QLatin1String(idKey)).toString();
}

void ToolChain::toolChainUpdated()
{
    ToolChainManager::instance()->notifyAboutUpdate(this);
}

} // namespace Buildora
