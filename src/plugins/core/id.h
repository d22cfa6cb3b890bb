#pragma once

#include "core_global.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace Core {

// The unique identifier of a name: names are interned once in a process-wide registry, and from
// then on only the integer is stored and compared. Identifiers are handed out from 1 in the order
// in which names are first used; 0 is the invalid id. The integers are meaningful only within one
// run of the process, so settings and files always store the names.
class CORE_EXPORT Id
{
public:
    Id() = default;
    Id(const char *name);
    Id(const QString &name);
    // Holds uid as it is, without touching the registry.
    Id(int uid, int) : m_id(uid) {}

    static Id fromUniqueIdentifier(int uid) { return Id(uid, uid); }

    int uniqueIdentifier() const { return m_id; }
    bool isValid() const { return m_id != 0; }

    QByteArray name() const;
    QString toString() const;

    bool operator==(Id other) const { return m_id == other.m_id; }
    bool operator!=(Id other) const { return m_id != other.m_id; }
    bool operator<(Id other) const { return m_id < other.m_id; }
    bool operator>(Id other) const { return m_id > other.m_id; }

private:
    int m_id = 0;
};

// The zero-terminated name of the identifier uid; the empty string for 0.
CORE_EXPORT const char *nameForId(int uid);

inline uint qHash(Id id, uint seed = 0) { return uint(id.uniqueIdentifier()) ^ seed; }

} // namespace Core

Q_DECLARE_METATYPE(Core::Id)
