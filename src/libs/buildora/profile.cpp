/*
 * Holds a profile's identity and its values, the latter in a hash from id to variant. The id is
 * made at construction and has no setter. Changes are stored silently: the class is not a QObject
 * and has no signals.
 */
#include "profile.h"

#include <QHash>
#include <QUuid>

namespace Buildora {

class ProfilePrivate
{
public:
    Core::Id id;
    QString displayName;
    QString iconPath;
    bool autoDetected = false;
    QHash<Core::Id, QVariant> values;
};

Profile::Profile()
    : d(new ProfilePrivate)
{
    // The fresh UUID gives each new profile its own id, on which lookup by id relies.
    d->id = Core::Id(QLatin1String("Buildora.Profile.")
        + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

Profile::~Profile()
{
    delete d;
}

Core::Id Profile::id() const
{
    return d->id;
}

QString Profile::displayName() const
{
    return d->displayName;
}

void Profile::setDisplayName(const QString &name)
{
    d->displayName = name;
}

QString Profile::iconPath() const
{
    return d->iconPath;
}

void Profile::setIconPath(const QString &path)
{
    d->iconPath = path;
}

bool Profile::isAutoDetected() const
{
    return d->autoDetected;
}

void Profile::setAutoDetected(bool autoDetected)
{
    d->autoDetected = autoDetected;
}

QVariant Profile::value(Core::Id key, const QVariant &unset) const
{
    // The fallback is used only for an absent key; a stored empty or invalid variant is returned
    // as it is.
    return d->values.value(key, unset);
}

bool Profile::hasValue(Core::Id key) const
{
    return d->values.contains(key);
}

void Profile::setValue(Core::Id key, const QVariant &value)
{
    d->values.insert(key, value);
}

void Profile::removeKey(Core::Id key)
{
    d->values.remove(key);
}

} // namespace Buildora
