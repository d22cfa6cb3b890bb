#pragma once

#include "mimetype.h"

#include <QHash>
#include <QMultiHash>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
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
    // What a name needs before a wildcard expression is worth running, read from the glob's
    // text; it holds for names made of ASCII characters only.
    struct WildcardHint
    {
        bool usable = false;
        int minimumLength = 0;
        QString literal; // the longest run of plain characters, folded as the glob folds
        bool literalEnds = false; // the run ends the glob, so it ends the name
        QString lastCharacters; // what the name's last character must be; empty: anything
    };
    struct GeneralGlob
    {
        GlobRef ref;
        MimeGlobPattern glob;
        WildcardHint hint;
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
    using Hits = QVarLengthArray<Hit, 16>;
    static WildcardHint wildcardHint(const MimeGlobPattern &glob);
    void collectNameHits(const QString &fileName, Hits *hits) const;
    bool isAncestor(int ancestor, int entry) const;
    // The best type by name; ties, when given, receives it first and then every other type of
    // another branch whose pattern is as heavy and as long, in registry order.
    int bestByName(const QString &fileName, unsigned *score, QVector<int> *ties = nullptr) const;
    int bestByContent(
        Internal::FileMatchContext *context, const QByteArray *data, unsigned score) const;

    // Detection index, rebuilt lazily after any change of the registry.
    bool m_indexDirty = true;
    // Keyed by views of the globs' literal texts, which m_indexKeys keeps alive; a lookup then
    // needs no string of its own.
    QHash<QStringView, QVector<GlobRef>> m_literalGlobs[2]; // [0] case-sensitive, [1] lower case
    QHash<QStringView, QVector<GlobRef>> m_dotSuffixGlobs[2];
    QVector<QString> m_indexKeys;
    // Per table, bit n set when some key has n characters (bit 63: 63 or more); most lookups
    // of the small case-sensitive tables end there.
    quint64 m_literalLengths[2] = { 0, 0 };
    quint64 m_dotSuffixLengths[2] = { 0, 0 };
    QVector<GeneralGlob> m_generalGlobs;
    QVector<QVector<int>> m_parents; // per entry, the entries it is a sub-class of
    QVector<QVector<int>> m_ancestors; // per entry, all entries above it, sorted
    QVector<MatcherRef> m_matchers; // highest priority first, then in detection order
    int m_zeroSizeEntry = -1;
};

} // namespace Core
