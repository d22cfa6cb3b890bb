#pragma once

#include "core_global.h"
#include "id.h"

namespace Core {

// A capability of a target platform, named like an id. Equal when the ids are equal.
class CORE_EXPORT Feature
{
public:
    explicit Feature(const char *name)
        : m_id(name)
    {
    }
    explicit Feature(const QString &name)
        : m_id(name)
    {
    }

    Id id() const { return m_id; }
    bool isValid() const { return m_id.isValid(); }
    QString toString() const { return m_id.toString(); }

    bool operator==(const Feature &other) const { return m_id == other.m_id; }
    bool operator!=(const Feature &other) const { return m_id != other.m_id; }

private:
    Id m_id;
};

inline uint qHash(const Feature &feature, uint seed = 0)
{
    return uint(feature.id().uniqueIdentifier()) ^ seed;
}

} // namespace Core
