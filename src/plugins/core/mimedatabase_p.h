#pragma once

#include "mimetype.h"

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <QVector>

#include <mutex>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Core {

class IMagicMatcher;

namespace Internal {
class FileMatchContext;
}

struct MimeMapEntry
{
    enum { UnplacedLevel = 0x7fff };

    explicit MimeMapEntry(const MimeType &t = MimeType(), int l = UnplacedLevel)
        : type(t)
        , level(l)
    {
    }

    MimeType type;
    int level;
};

// Everything here runs under the database's mutex.
class MimeDatabasePrivate
{
public:
    MimeDatabasePrivate();

    bool addMimeTypes(const QString &fileName, QString *errorMessage);
    bool addMimeTypes(QIODevice *device, const QString &fileName, QString *errorMessage);
    bool addMimeType(MimeType mimeType);

    MimeType findByType(const QString &typeOrAlias) const;
    MimeType findByFile(const QFileInfo &fileInfo);
    MimeType findByName(const QString &fileName);
    MimeType findByData(const QByteArray &data);

    MimeMapEntry *entry(const QString &typeOrAlias);
    const MimeMapEntry *entry(const QString &typeOrAlias) const;
    QString resolveAlias(const QString &name) const;
    void invalidateIndex() { m_indexDirty = true; }

    void syncUserModifiedMimeTypes();
    void dump(QTextStream &str) const;

    // A standard mutex rather than QMutex: its locking is visible to ThreadSanitizer, which
    // cannot see inside an uninstrumented QtCore.
    std::mutex m_mutex;

    // In the order of first addition; a type added again keeps its place, so that equal
    // scores resolve the same way in every run.
    QVector<MimeMapEntry> m_entries;
    QHash<QString, int> m_typeIndex;
    QHash<QString, QString> m_aliasMap;
    QMultiHash<QString, QString> m_parentChildrenMap;
    int m_maxLevel = -1;

private:
    struct GlobRef
    {
        int entry;
        int globIndex;
        unsigned weight;
        int length; // of the pattern text
    };
    struct GeneralGlob
    {
        GlobRef ref;
        MimeGlobPattern glob;
    };
    struct MatcherRef
    {
        unsigned priority;
        int level;
        int entry;
        const IMagicMatcher *matcher;
    };
    struct Hit
    {
        int level;
        int entry;
        int globIndex;
        unsigned weight;
        int length;
    };

    void ensureIndex();
    void determineLevels();
    void raiseLevelRecursion(int entryIndex, int level, QVector<bool> &onPath);
    void buildIndex();
    void collectNameHits(const QString &fileName, QVector<Hit> *hits) const;
    // The best type by name; ties, when given, receives it first and then every other type of
    // another branch whose pattern is as heavy and as long, in registry order.
    int bestByName(const QString &fileName, unsigned *score, QVector<int> *ties = nullptr) const;
    int bestByContent(
        Internal::FileMatchContext *context, const QByteArray *data, unsigned score) const;

    // Detection index, rebuilt lazily after any change of the registry.
    bool m_indexDirty = true;
    QHash<QString, QVector<GlobRef>> m_literalGlobs[2]; // [0] case-sensitive, [1] lower case
    QHash<QString, QVector<GlobRef>> m_dotSuffixGlobs[2];
    QVector<GeneralGlob> m_generalGlobs;
    QVector<QVector<int>> m_parents; // per entry, the entries it is a sub-class of
    QVector<MatcherRef> m_matchers; // highest priority first, then in detection order
    int m_zeroSizeEntry = -1;
};

} // namespace Core
