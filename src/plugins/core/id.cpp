#include "id.h"
#include "id_p.h"

#include <utils/qtcassert.h>

#include <QHash>
#include <QVector>

#include <cstring>
#include <mutex>

namespace Core {

namespace {

// A name as the registry keys it: the length, the bytes and their 28-bit hash, computed once.
struct StringHolder
{
    StringHolder() = default;
    StringHolder(const char *s, int length) : n(length), str(s), h(Internal::idNameHash(s, length))
    {}

    int n = 0;
    const char *str = nullptr;
    quint32 h = 0;
};

bool operator==(const StringHolder &a, const StringHolder &b)
{
    return a.h == b.h && a.n == b.n && std::memcmp(a.str, b.str, size_t(a.n)) == 0;
}

uint qHash(const StringHolder &sh)
{
    return sh.h;
}

// Build steps intern ids on worker threads, so every access to the registry holds the mutex.
// The name bytes themselves never move once copied, which keeps the QByteArrays handed out by
// name() valid without the lock.
class IdRegistry
{
public:
    ~IdRegistry()
    {
        for (auto it = m_idFromString.cbegin(); it != m_idFromString.cend(); ++it)
            delete[] it.key().str;
    }

    int intern(const char *str, int n)
    {
        const StringHolder sh(str, n);
        std::lock_guard<std::mutex> locker(m_mutex);
        const auto it = m_idFromString.constFind(sh);
        if (it != m_idFromString.constEnd())
            return it.value();
        if (m_lastUid == 0)
            m_stringFromId.append(QByteArray());
        const int uid = ++m_lastUid;
        char *copy = new char[size_t(n) + 1];
        std::memcpy(copy, str, size_t(n));
        copy[n] = 0;
        StringHolder stored(sh);
        stored.str = copy;
        m_idFromString.insert(stored, uid);
        m_stringFromId.append(QByteArray::fromRawData(copy, n));
        return uid;
    }

    QByteArray name(int uid)
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        if (uid <= 0 || uid >= m_stringFromId.size())
            return QByteArray();
        return m_stringFromId.at(uid);
    }

private:
    std::mutex m_mutex;
    QHash<StringHolder, int> m_idFromString;
    QVector<QByteArray> m_stringFromId;
    int m_lastUid = 0;
};

IdRegistry &registry()
{
    static IdRegistry theRegistry;
    return theRegistry;
}

} // anonymous namespace

quint32 Internal::idNameHash(const char *str, int n)
{
    quint32 h = 0;
    for (int i = 0; i < n; ++i) {
        // Bytes count as signed (0x80 to 0xFF as -128 to -1), as they always did.
        h = (h << 4) + quint32(qint32(static_cast<signed char>(str[i])));
        h ^= (h & 0xf0000000u) >> 23;
        h &= 0x0fffffffu;
    }
    return h;
}

static int theId(const char *str)
{
    if (!str || !*str) {
        // Log readers match this location; it is stated, not taken from the compiler.
        Utils::writeAssertLocation("str && *str", "id.cpp", 103);
        return 0;
    }
    return registry().intern(str, int(std::strlen(str)));
}

Id::Id(const char *name) : m_id(theId(name)) {}

Id::Id(const QString &name) : m_id(theId(name.toUtf8().constData())) {}

QByteArray Id::name() const
{
    return registry().name(m_id);
}

QString Id::toString() const
{
    return QString::fromUtf8(nameForId(m_id));
}

const char *nameForId(int uid)
{
    // The bytes live as long as the registry, so the pointer outlives the temporary.
    return registry().name(uid).constData();
}

} // namespace Core
