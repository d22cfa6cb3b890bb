/*
 * Keeps a registry of MIME types and finds the type of a file by its name, its content or both.
 * Adding a type only marks the derived data as outdated; the next search rebuilds the sub-class
 * levels and then the lookup tables in ensureIndex(). A search by file ranks the globs that match
 * the name and reads the file only if the name leaves room for a better answer. The public class
 * holds the mutex around its calls into the private one, except in findByFileUnlocked(). The
 * user's changes live in an XML file of their own and are merged into the registry on request.
 */
#include "mimedatabase.h"

#include "basemimetypeparser.h"
#include "binarymatcher.h"
#include "filematchcontext.h"
#include "heuristictextmagicmatcher.h"
#include "icore.h"
#include "magicrule.h"
#include "magicrulematcher.h"
#include "mimedatabase_p.h"

#include <utils/filesaver.h>
#include <utils/qtcassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <mutex>

namespace Core {

static const char kModifiedMimeTypesFile[] = "modifiedmimetypes.xml";
// The first two types get a built-in content matcher in addMimeType(); the third is the answer for
// an empty file whose name matches nothing.
static const char kTextPlain[] = "text/plain";
static const char kOctetStream[] = "application/octet-stream";
static const char kZeroSize[] = "application/x-zerosize";

// The directory of the user-modified types file is process-wide; it is written when a database
// is created and read by the static operations, possibly from other threads, hence the lock.
static std::mutex s_userTypesDirMutex;
static QString s_userTypesDir;

// A free function has no class to take a translation context from, so the context is named here;
// the message catalogs have to use the same one.
static QString tr(const char *text)
{
    return QCoreApplication::translate("Core::MimeDatabase", text);
}

namespace Internal {

// Hands the types of one reading to the registry; runs under the registry's mutex.
class MimeTypeParser : public BaseMimeTypeParser
{
public:
    explicit MimeTypeParser(MimeDatabasePrivate &db)
        : m_db(db)
    {
    }

protected:
    // This goes to the private class and not to MimeDatabase, because the mutex is held already
    // and one thread cannot lock a std::mutex twice.
    bool addMimeType(const MimeType &type, QString *) override
    {
        // A type the registry refuses (a null one) is dropped without failing the reading.
        m_db.addMimeType(type);
        return true;
    }

private:
    MimeDatabasePrivate &m_db;
};

} // namespace Internal

// ---------------------------------------------------------------- MimeDatabasePrivate

MimeDatabasePrivate::MimeDatabasePrivate()
{
    // The path is worked out before the lock is taken, so that only the assignment runs under it.
    // A database created later overwrites the value with its own.
    const QString dir = ICore::userResourcePath() + QLatin1String("/mimetypes/");
    std::lock_guard<std::mutex> locker(s_userTypesDirMutex);
    s_userTypesDir = dir;
}

// Nothing is rolled back here: types the parser has handed over before an error stay in the
// registry although the call returns false.
bool MimeDatabasePrivate::addMimeTypes(
    QIODevice *device, const QString &fileName, QString *errorMessage)
{
    Internal::MimeTypeParser parser(*this);
    return parser.parse(device, fileName, errorMessage);
}

bool MimeDatabasePrivate::addMimeTypes(const QString &fileName, QString *errorMessage)
{
    QFile file(fileName);
    // Not in text mode: the XML reader handles line ends itself, and text mode costs a scan
    // of every byte read.
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorMessage)
            *errorMessage = tr("Cannot open %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return addMimeTypes(&file, fileName, errorMessage);
}

// Follows a single step from alias to type name. A name that is no alias comes back unchanged, so
// type names and unknown names can be passed as well.
QString MimeDatabasePrivate::resolveAlias(const QString &name) const
{
    return m_aliasMap.value(name, name);
}

// Returns null for an unknown name. The pointer leads into m_entries, so it must not be kept
// across addMimeType(), which can overwrite the entry or grow the container.
MimeMapEntry *MimeDatabasePrivate::entry(const QString &typeOrAlias)
{
    const int index = m_typeIndex.value(resolveAlias(typeOrAlias), -1);
    return index < 0 ? nullptr : &m_entries[index];
}

const MimeMapEntry *MimeDatabasePrivate::entry(const QString &typeOrAlias) const
{
    const int index = m_typeIndex.value(resolveAlias(typeOrAlias), -1);
    return index < 0 ? nullptr : &m_entries.at(index);
}

// Takes the type by value, since the two basic types get their built-in matcher added to this copy
// before it is stored. Returns false only for a null type; a type name that is known already
// replaces the earlier entry.
bool MimeDatabasePrivate::addMimeType(MimeType mt)
{
    if (!mt)
        return false;
    const QString type = mt.type();
    if (type == QLatin1String(kTextPlain))
        mt.addMagicMatcher(QSharedPointer<IMagicMatcher>(new Internal::HeuristicTextMagicMatcher));
    else if (type == QLatin1String(kOctetStream))
        mt.addMagicMatcher(QSharedPointer<IMagicMatcher>(new Internal::BinaryMatcher));

    const int index = m_typeIndex.value(type, -1);
    // A replaced type keeps its position. Positions serve as identifiers in m_typeIndex and in all
    // index tables, and they also settle ties between types, so entries are appended or
    // overwritten but not moved.
    if (index >= 0) {
        m_entries[index] = MimeMapEntry(mt);
    } else {
        m_typeIndex.insert(type, m_entries.size());
        m_entries.push_back(MimeMapEntry(mt));
    }
    // The parent need not be registered yet: relations are only looked up against the registry
    // when levels and index are built, so definitions may come in any order.
    for (const QString &parent : mt.subClassesOf())
        m_parentChildrenMap.insert(resolveAlias(parent), type);
    for (const QString &alias : mt.aliases())
        m_aliasMap.insert(alias, type);
    // A negative maximum level marks the levels as outdated. Nothing is computed here, so loading
    // several hundred types costs one rebuild at the next search and not one for each type.
    m_maxLevel = -1;
    invalidateIndex();
    return true;
}

MimeType MimeDatabasePrivate::findByType(const QString &typeOrAlias) const
{
    const MimeMapEntry *e = entry(typeOrAlias);
    return e ? e->type : MimeType();
}

// Gives each type its depth in the sub-class tree, starting from types that are a parent but not a
// child. With A the parent of B and B the parent of C, the levels are 0, 1 and 2. A deeper type is
// the more special one, and the searches prefer it when other criteria are equal.
void MimeDatabasePrivate::determineLevels()
{
    // Levels are computed afresh: a type added again with other parents must not keep the
    // depth of its old place.
    for (MimeMapEntry &e : m_entries)
        e.level = MimeMapEntry::UnplacedLevel;
    m_maxLevel = 0;

    QSet<QString> parents;
    QSet<QString> children;
    for (auto it = m_parentChildrenMap.cbegin(), end = m_parentChildrenMap.cend(); it != end;
         ++it) {
        // A relation whose parent is not registered is left out, so that its child is not taken
        // for a sub-class and can still start a walk of its own.
        if (m_typeIndex.contains(it.key())) {
            parents.insert(it.key());
            children.insert(it.value());
        }
    }
    // Marks the entries between the start of the walk and the current one. The recursion clears
    // its mark on the way back, so one vector serves all walks.
    QVector<bool> onPath(m_entries.size(), false);
    // In registry order, so that a cycle is cut at the same place in every run.
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString name = m_entries.at(i).type.type();
        if (!parents.contains(name) || children.contains(name))
            continue;
        const int index = m_typeIndex.value(resolveAlias(name), -1);
        if (index < 0) {
            qWarning("%s: Inconsistent mime hierarchy detected, top level element %s cannot be "
                     "found.",
                "void Core::MimeDatabasePrivate::determineLevels()", qPrintable(name));
            continue;
        }
        raiseLevelRecursion(index, 0, onPath);
    }
    // Types in no sub-class relation (and cycles no top-level type reaches) take part in
    // detection like top-level types.
    for (MimeMapEntry &e : m_entries) {
        if (e.level == MimeMapEntry::UnplacedLevel)
            e.level = 0;
    }
}

// Places an entry at the given level and its children one deeper, so that the longest path from a
// top-level type decides. If A has the children B and C, and B also has the child C, then C may
// first get level 1 from A and is raised to 2 through B. In the other order, the later offer of 1
// is turned down.
void MimeDatabasePrivate::raiseLevelRecursion(int entryIndex, int level, QVector<bool> &onPath)
{
    if (onPath.at(entryIndex))
        return; // a sub-class cycle: do not go round it
    MimeMapEntry &e = m_entries[entryIndex];
    if (e.level != MimeMapEntry::UnplacedLevel && e.level >= level)
        return; // its children were placed from here at least as deep already
    e.level = level;
    if (level > m_maxLevel)
        m_maxLevel = level;
    const QString name = e.type.type();
    onPath[entryIndex] = true;
    const QList<QString> childNames = m_parentChildrenMap.values(name);
    for (const QString &child : childNames) {
        const int childIndex = m_typeIndex.value(resolveAlias(child), -1);
        if (childIndex < 0) {
            qWarning("%s: Inconsistent mime hierarchy detected, child %s of %s cannot be found.",
                "void Core::MimeDatabasePrivate::raiseLevelRecursion(Core::MimeMapEntry&, "
                "int)",
                qPrintable(child), qPrintable(name));
            continue;
        }
        raiseLevelRecursion(childIndex, level + 1, onPath);
    }
    // The entry may be reached again by another, longer path; only a return to it within the same
    // path is a cycle.
    onPath[entryIndex] = false;
}

// Has to run before any search. Levels come first because buildIndex() copies them into the
// matcher list, and new levels therefore always call for a new index.
void MimeDatabasePrivate::ensureIndex()
{
    if (m_maxLevel < 0) {
        determineLevels();
        m_indexDirty = true;
    }
    if (m_indexDirty)
        buildIndex();
}

// Maps a length to one bit of a 64-bit set, so that a lookup can be skipped when no key has that
// length. Length 3 gives bit 3; all lengths from 63 up share bit 63. A set bit is thus only a
// hint, and the hash lookup still decides.
static quint64 lengthBit(int length)
{
    return quint64(1) << qMin(length, 63);
}

// Rebuilds all lookup tables from m_entries: hashes for literal names and for suffixes with a
// leading dot, a list of the remaining globs, the ancestors of each type and the content matchers
// in order of preference. Of the paired tables, number 0 is for case-sensitive globs and number 1
// for case-insensitive ones.
void MimeDatabasePrivate::buildIndex()
{
    // The hash keys are views into the strings of m_indexKeys, so the hashes are emptied before
    // those strings go.
    for (int i = 0; i < 2; ++i) {
        m_literalGlobs[i].clear();
        m_dotSuffixGlobs[i].clear();
    }
    m_indexKeys.clear();
    for (int i = 0; i < 2; ++i) {
        m_literalLengths[i] = 0;
        m_dotSuffixLengths[i] = 0;
    }
    m_generalGlobs.clear();
    m_matchers.clear();
    // Stays at -1 when the type is not registered; findByFile() then returns a null type for an
    // empty file.
    m_zeroSizeEntry = m_typeIndex.value(QLatin1String(kZeroSize), -1);
    m_parents.fill(QVector<int>(), m_entries.size());
    for (auto it = m_parentChildrenMap.cbegin(), end = m_parentChildrenMap.cend(); it != end;
         ++it) {
        // Relations are turned into entry positions here, and those with an unregistered end are
        // dropped. The check for a known parent matters because adding a type again repeats its
        // relations.
        const int parent = m_typeIndex.value(it.key(), -1);
        const int child = m_typeIndex.value(resolveAlias(it.value()), -1);
        if (parent >= 0 && child >= 0 && !m_parents.at(child).contains(parent))
            m_parents[child].push_back(parent);
    }
    // Types of one sub-class cycle end up among each other's ancestors.
    m_ancestors.fill(QVector<int>(), m_entries.size());
    // Collects all direct and indirect parents of each type. An ancestor already seen is not
    // expanded again, which ends the loop on cycles and on types reached by several paths. With A
    // above B above C, the list of C holds both A and B.
    for (int e = 0; e < m_entries.size(); ++e) {
        QVector<int> &seen = m_ancestors[e];
        QVector<int> pending = m_parents.at(e);
        while (!pending.isEmpty()) {
            const int ancestor = pending.takeLast();
            if (seen.contains(ancestor))
                continue;
            seen.push_back(ancestor);
            pending += m_parents.at(ancestor);
        }
        // isAncestor() searches these lists by bisection and relies on this order.
        std::sort(seen.begin(), seen.end());
    }

    for (int e = 0; e < m_entries.size(); ++e) {
        const MimeType &type = m_entries.at(e).type;
        const QList<MimeGlobPattern> globs = type.globPatterns();
        for (int g = 0; g < globs.size(); ++g) {
            const MimeGlobPattern &glob = globs.at(g);
            // The length is that of the whole pattern, wildcards included: "*.gz" counts 4 and
            // "*.xcf.gz" counts 8. bestByName() uses it to prefer the longer of two otherwise
            // equal patterns.
            const GlobRef ref { e, g, glob.weight(), glob.pattern().size() };
            const int folded = glob.caseSensitivity() == Qt::CaseSensitive ? 0 : 1;
            switch (glob.kind()) {
            case MimeGlobPattern::NeverMatches:
                break;
            case MimeGlobPattern::Literal:
                // The stored string shares its characters with the glob's literal and keeps them
                // alive for the view used as key. The characters lie outside the QString object,
                // so the views stay valid while m_indexKeys grows.
                m_indexKeys.push_back(glob.literal());
                m_literalGlobs[folded][QStringView(m_indexKeys.last())].push_back(ref);
                m_literalLengths[folded] |= lengthBit(m_indexKeys.last().size());
                break;
            case MimeGlobPattern::Suffix:
                if (glob.literal().startsWith(QLatin1Char('.'))) {
                    m_indexKeys.push_back(glob.literal());
                    m_dotSuffixGlobs[folded][QStringView(m_indexKeys.last())].push_back(ref);
                    m_dotSuffixLengths[folded] |= lengthBit(m_indexKeys.last().size());
                    break;
                }
                // A suffix without a leading dot, such as the "~" of "*~", cannot be found by the
                // scan over the dots of a name, so it is tested one by one with the general globs.
                Q_FALLTHROUGH();
            case MimeGlobPattern::Prefix:
            case MimeGlobPattern::Wildcard:
                m_generalGlobs.push_back(GeneralGlob { ref, glob, wildcardHint(glob) });
                break;
            }
        }
        // The list borrows raw pointers from the types in m_entries, so whoever changes the
        // matchers of a type has to call invalidateIndex(). Priority 0 is left out because it can
        // never exceed a name score, which is 0 at the least.
        for (const QSharedPointer<IMagicMatcher> &matcher : type.magicMatchers()) {
            const unsigned priority = unsigned(matcher->priority());
            if (priority > 0)
                m_matchers.push_back(
                    MatcherRef { priority, m_entries.at(e).level, e, matcher.data() });
        }
    }
    // The first matching matcher in this order is the one the level-by-level walk of the
    // content pass would pick: highest priority, then deepest level, then registry order.
    std::stable_sort(
        m_matchers.begin(), m_matchers.end(), [](const MatcherRef &a, const MatcherRef &b) {
            if (a.priority != b.priority)
                return a.priority > b.priority;
            if (a.level != b.level)
                return a.level > b.level;
            return a.entry < b.entry;
        });
    m_indexDirty = false;
}

// Derives cheap conditions that a name must meet to match a wildcard pattern, so that most names
// need no regular expression. For "*.so.[0-9]*" they are a length of at least 5 and the text
// ".so." somewhere in the name. A hint may only rule names out: when in doubt about the syntax,
// the function returns an unusable hint and the glob itself is asked.
MimeDatabasePrivate::WildcardHint MimeDatabasePrivate::wildcardHint(const MimeGlobPattern &glob)
{
    WildcardHint hint;
    if (glob.kind() != MimeGlobPattern::Wildcard)
        return hint;
    // The scan below reads the pattern by wildcard rules; in another syntax the same characters
    // could mean something else.
    const QRegExp::PatternSyntax syntax = glob.regExp().patternSyntax();
    if (syntax != QRegExp::Wildcard && syntax != QRegExp::WildcardUnix)
        return hint;
    const bool folded = glob.caseSensitivity() == Qt::CaseInsensitive;
    // The last character is compared with the name as it was given, so a case-insensitive glob
    // needs both forms of a letter in its set. The literal text is compared with the lower-case
    // name and needs only the lower one.
    const auto bothCases = [folded](QChar c) -> QString {
        QString cases(c);
        if (folded && c.toLower() != c.toUpper())
            cases = QString(c.toLower()).append(c.toUpper());
        return cases;
    };
    const QString pattern = glob.pattern();
    QString run;
    // Closes a stretch of literal text at a wildcard and keeps the longest one. Such a stretch is
    // followed by something else, so it is not bound to the end of the name.
    const auto endRun = [&hint, &run] {
        if (run.size() > hint.literal.size()) {
            hint.literal = run;
            hint.literalEnds = false;
        }
        run.clear();
    };
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Non-ASCII characters, escapes and a stray closing bracket are not analysed, and the
        // whole hint is given up.
        if (c.unicode() >= 0x80 || c == QLatin1Char('\\') || c == QLatin1Char(']'))
            return WildcardHint();
        if (c == QLatin1Char('*')) {
            // The star can stand for nothing or for any text, so it adds no length, and what came
            // before it says nothing about the last character of the name.
            endRun();
            hint.lastCharacters.clear();
        } else if (c == QLatin1Char('?')) {
            endRun();
            ++hint.minimumLength;
            hint.lastCharacters.clear();
        } else if (c == QLatin1Char('[')) {
            // Plain sets and ranges only: no negation, no ']' or '/' inside.
            const int close = pattern.indexOf(QLatin1Char(']'), i + 1);
            // There is no closing bracket, or nothing stands before it.
            if (close <= i + 1)
                return WildcardHint();
            QString set;
            for (int j = i + 1; j < close; ++j) {
                const QChar first = pattern.at(j);
                if (first.unicode() >= 0x80 || first == QLatin1Char('!')
                    || first == QLatin1Char('^') || first == QLatin1Char('\\')
                    || first == QLatin1Char('/') || first == QLatin1Char('[')) {
                    return WildcardHint();
                }
                // Expands a range such as "0-9" to its ten characters and steps over the dash and
                // the end. A dash right before the closing bracket fails the first test and is
                // taken as itself, so "[a-]" gives "a" and "-".
                if (j + 2 < close && pattern.at(j + 1) == QLatin1Char('-')) {
                    const QChar last = pattern.at(j + 2);
                    if (last.unicode() >= 0x80 || last < first)
                        return WildcardHint();
                    for (ushort u = first.unicode(); u <= last.unicode(); ++u)
                        set += bothCases(QChar(u));
                    j += 2;
                    continue;
                }
                set += bothCases(first);
            }
            // A set stands for exactly one character of the name but for no fixed one, so it ends
            // the literal stretch and adds 1 to the length.
            endRun();
            ++hint.minimumLength;
            hint.lastCharacters = set;
            i = close;
        } else {
            run += folded ? c.toLower() : c;
            ++hint.minimumLength;
            hint.lastCharacters = bothCases(c);
        }
    }
    // Text at the very end of the pattern wins over an earlier stretch of equal length, because
    // testing the end of a name says more than a search through it. In "*.tar.*z" the ".tar."
    // stays, being longer than "z", which is still checked as the last character.
    if (!run.isEmpty() && run.size() >= hint.literal.size()) {
        hint.literal = run;
        hint.literalEnds = true;
    }
    hint.usable = true;
    return hint;
}

// Appends a hit for each glob that matches the name, in no useful order and possibly several for
// one type; bestByName() sorts them out. An empty name gives no hits.
void MimeDatabasePrivate::collectNameHits(const QString &fileName, Hits *hits) const
{
    const int n = fileName.size();
    if (n == 0)
        return;
    const auto addRefs = [this, hits](const QVector<GlobRef> &refs) {
        for (const GlobRef &r : refs)
            hits->append(
                Hit { m_entries.at(r.entry).level, r.entry, r.globIndex, r.weight, r.length });
    };

    // The lower-case name, without a string of its own for the usual ASCII names.
    const QChar *chars = fileName.constData();
    // Sized for the whole name, so names of up to 256 characters need no heap memory. If a
    // non-ASCII character turns up, the part filled so far is ignored.
    QVarLengthArray<QChar, 256> lowerAscii(n);
    bool ascii = true;
    for (int i = 0; i < n; ++i) {
        const ushort u = chars[i].unicode();
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        lowerAscii[i] = QChar(u >= 'A' && u <= 'Z' ? ushort(u + 32) : u);
    }
    // Lower-casing can change the length of a non-ASCII name, which is why the lookups below use
    // the size of the key and not that of the file name.
    QString lowerOther;
    if (!ascii)
        lowerOther = fileName.toLower();
    const QStringView lower
        = ascii ? QStringView(lowerAscii.constData(), n) : QStringView(lowerOther);

    // The first round looks up the name as given, the second its lower-case form. The literals of
    // case-insensitive globs therefore have to be in lower case to be found.
    for (int folded = 0; folded < 2; ++folded) {
        const QStringView key = folded ? lower : QStringView(fileName);
        if (m_literalLengths[folded] & lengthBit(int(key.size()))) {
            const auto literal = m_literalGlobs[folded].constFind(key);
            if (literal != m_literalGlobs[folded].constEnd())
                addRefs(literal.value());
        }
        const quint64 suffixLengths = m_dotSuffixLengths[folded];
        if (!suffixLengths)
            continue;
        const QChar *keyChars = key.data();
        const int size = int(key.size());
        // Tries the rest of the name from each dot on. For "a.tar.gz" these are ".tar.gz" with
        // length 7 and ".gz" with length 3, and the length bits save the hash lookup for lengths
        // no glob has. Starting at position 0 lets ".gz" itself match "*.gz".
        for (int dot = 0; dot < size; ++dot) {
            if (keyChars[dot] != QLatin1Char('.') || !(suffixLengths & lengthBit(size - dot)))
                continue;
            const auto suffix = m_dotSuffixGlobs[folded].constFind(key.mid(dot));
            if (suffix != m_dotSuffixGlobs[folded].constEnd())
                addRefs(suffix.value());
        }
    }
    for (const GeneralGlob &g : m_generalGlobs) {
        const WildcardHint &hint = g.hint;
        // The hint was worked out for ASCII only. For other names it is passed over and the glob
        // decides alone.
        if (ascii && hint.usable) {
            if (n < hint.minimumLength)
                continue;
            if (!hint.lastCharacters.isEmpty() && !hint.lastCharacters.contains(chars[n - 1]))
                continue;
            const QStringView name
                = g.glob.caseSensitivity() == Qt::CaseSensitive ? QStringView(fileName) : lower;
            if (hint.literalEnds
                    ? !name.endsWith(QStringView(hint.literal))
                    : !hint.literal.isEmpty() && name.indexOf(QStringView(hint.literal)) < 0) {
                continue;
            }
        }
        // Passing the hint is not yet a match; the order and the number of the wildcards are only
        // checked here.
        if (g.glob.matches(fileName))
            hits->append(Hit { m_entries.at(g.ref.entry).level, g.ref.entry, g.ref.globIndex,
                g.ref.weight, g.ref.length });
    }
}

// Expects a current index. An entry can be its own ancestor if it is part of a sub-class cycle.
bool MimeDatabasePrivate::isAncestor(int ancestor, int entry) const
{
    const QVector<int> &ancestors = m_ancestors.at(entry);
    return std::binary_search(ancestors.cbegin(), ancestors.cend(), ancestor);
}

// Returns the entry of the first matcher that accepts the data and whose priority is above the
// score, or -1. Either a context or the data must be given; the context lets the file remain
// unread if no matcher qualifies.
int MimeDatabasePrivate::bestByContent(
    Internal::FileMatchContext *context, const QByteArray *givenData, unsigned score) const
{
    QByteArray data;
    bool loaded = false;
    for (const MatcherRef &m : m_matchers) {
        // Priorities only fall from here on, so no later matcher can beat the score. With a score
        // of 50, a matcher of priority 50 is not asked: the name wins a draw.
        if (m.priority <= score)
            break;
        if (!loaded) {
            // Read only once some matcher could raise the score.
            data = context ? context->data() : *givenData;
            loaded = true;
            if (data.isEmpty())
                return -1;
        }
        if (m.matcher->matches(data))
            return m.entry;
    }
    return -1;
}

// Returns the best entry for a name, or -1 with score 0. The score is the weight of the winning
// glob, which the content pass then has to exceed. If ties is given, it receives the winner first
// and then its equals.
int MimeDatabasePrivate::bestByName(
    const QString &fileName, unsigned *score, QVector<int> *ties) const
{
    *score = 0;
    Hits hits;
    collectNameHits(fileName, &hits);
    if (hits.isEmpty())
        return -1;
    // Only the first matching glob of a type counts.
    if (hits.size() > 1) {
        std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
            if (a.entry != b.entry)
                return a.entry < b.entry;
            return a.globIndex < b.globIndex;
        });
        hits.resize(int(std::unique(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
            return a.entry == b.entry;
        }) - hits.begin()));
    }

    // A type whose sub-class matches the name too gives way to it, whatever the weights: the
    // deeper type is the more precise answer. Between types of different branches the weight
    // decides, then the depth, then the longer pattern ("*.xcf.gz" before "*.gz", as
    // shared-mime-info has it), then the registry order; otherwise a weak glob of some deep
    // branch ("*.[1-9]" of manual pages) would hide a strong one of a shallow branch
    // ("*.so.[0-9]*" of shared libraries).
    QVarLengthArray<bool, 16> dominated(hits.size());
    // If both a type and its sub-class match, the type is out even with the higher weight: a
    // parent with 80 loses to its child with 50. The work grows with the square of the hits, of
    // which a name usually has few.
    for (int i = 0; i < hits.size(); ++i) {
        dominated[i] = false;
        const int entry = hits.at(i).entry;
        for (int j = 0; j < hits.size(); ++j) {
            const int other = hits.at(j).entry;
            // Types of one cycle are each other's ancestors; neither gives way then.
            if (other != entry && isAncestor(entry, other) && !isAncestor(other, entry)) {
                dominated[i] = true;
                break;
            }
        }
    }
    int candidate = -1;
    int candidateLevel = 0;
    int candidateLength = 0;
    for (int i = 0; i < hits.size(); ++i) {
        const Hit &h = hits.at(i);
        // A glob of weight 0 does not claim a name by itself.
        if (h.weight == 0 || dominated.at(i))
            continue;
        // hits are in registry order, so only a strictly better hit replaces the candidate
        const bool better = h.weight != *score ? h.weight > *score
            : h.level != candidateLevel        ? h.level > candidateLevel
                                               : h.length > candidateLength;
        // The weight is compared first, so 70 at level 1 beats 50 at level 2. The first remaining
        // hit is taken as it is, since there is nothing to compare it with.
        if (candidate < 0 || better) {
            *score = h.weight;
            candidate = h.entry;
            candidateLevel = h.level;
            candidateLength = h.length;
        }
    }
    // Equal means the same weight and the same pattern length. The level is not compared, so a
    // shallower type can be in the list along with the winner.
    if (ties && candidate >= 0) {
        ties->push_back(candidate);
        for (int i = 0; i < hits.size(); ++i) {
            const Hit &h = hits.at(i);
            if (h.weight == *score && h.length == candidateLength && h.entry != candidate
                && !dominated.at(i)) {
                ties->push_back(h.entry);
            }
        }
    }
    return candidate;
}

// Goes by the name alone and does not touch the file. It can rebuild the index, so even this
// lookup changes the object and needs the mutex.
MimeType MimeDatabasePrivate::findByName(const QString &fileName)
{
    ensureIndex();
    unsigned score = 0;
    const int candidate = bestByName(fileName, &score);
    return candidate >= 0 ? m_entries.at(candidate).type : MimeType();
}

// Starts from the name and lets the content overrule it only with a higher priority. If "*.x"
// gives a type with weight 50, a matcher of priority 60 replaces that type and one of 40 is not
// tried. Without a name match the score is 0 and all matchers in the index can compete.
MimeType MimeDatabasePrivate::findByFile(const QFileInfo &fileInfo)
{
    ensureIndex();
    Internal::FileMatchContext context(fileInfo);
    unsigned score = 0;
    QVector<int> ties;
    int candidate = bestByName(context.fileName(), &score, &ties);
    // The score is only raised together with a candidate, so the candidate is valid here.
    if (score >= 100)
        return m_entries.at(candidate).type; // the file is not read at all

    // Equally good name matches of different branches are told apart by their content, as
    // shared-mime-info does: "de.mo" is a message catalog or a Modelica source, and the
    // catalog's magic is no stronger than the glob. The name winner keeps equal content.
    if (ties.size() > 1) {
        // Starting at 0 and asking for strictly more keeps the name winner if no tied type
        // recognises the content.
        unsigned best = 0;
        for (int entry : qAsConst(ties)) {
            const unsigned c = m_entries.at(entry).type.matchesFileByContent(context);
            if (c > best) {
                best = c;
                candidate = entry;
            }
        }
    }

    // The score is still that of the name, even if the content has just chosen among the tied
    // types.
    const int byContent = bestByContent(&context, nullptr, score);
    if (byContent >= 0)
        candidate = byContent;
    // shared-mime-info's answer for an empty file that no name claims.
    if (candidate < 0 && context.isEmptyFile())
        candidate = m_zeroSizeEntry;
    return candidate >= 0 ? m_entries.at(candidate).type : MimeType();
}

// With no name to go by, the score is 0 and the strongest matching matcher decides. Empty data
// gives a null type, not the type for empty files.
MimeType MimeDatabasePrivate::findByData(const QByteArray &data)
{
    if (data.isEmpty())
        return MimeType();
    ensureIndex();
    const int index = bestByContent(nullptr, &data, 0);
    return index >= 0 ? m_entries.at(index).type : MimeType();
}

// Prints the levels as they stand. They are computed by the first search, so after a change they
// can be out of date here.
void MimeDatabasePrivate::dump(QTextStream &str) const
{
    str << ">MimeDatabase\n";
    for (const MimeMapEntry &e : m_entries) {
        str << "Entry level " << e.level << '\n';
        e.type.dump(str);
    }
    str << "<MimeDatabase\n";
}

// ---------------------------------------------------------------- user-modified types file

namespace {

// A missing file is the normal state before the user has changed anything. The last two states
// make the writer keep the file as a backup before it writes a new one.
enum class ReadStatus { Missing, Read, Unreadable, Malformed };

struct UserTypesReading
{
    QList<MimeType> types;
    ReadStatus status = ReadStatus::Missing;
    QString error;
};

// Reader and writer share these names; changing one makes files written earlier unreadable for
// this code.
const char kMimeInfoTag[] = "mime-info";
const char kMimeTypeTag[] = "mime-type";
const char kMatchTag[] = "match";
const char kTypeAttribute[] = "type";
const char kPatternAttribute[] = "pattern";
const char kValueAttribute[] = "value";
const char kOffsetAttribute[] = "offset";
const char kPriorityAttribute[] = "priority";
const char kMaskAttribute[] = "mask";

QString userTypesFileName()
{
    return MimeDatabase::userModifiedMimeTypesDirectory() + QLatin1String(kModifiedMimeTypesFile);
}

// Reads as many types as it can. After an XML error the types completed before it are still
// returned, so callers for whom that matters have to check the status.
UserTypesReading readUserTypesFile(const QString &fileName)
{
    UserTypesReading result;
    QFile file(fileName);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Unreadable;
        result.error = file.errorString();
        return result;
    }
    MimeType type;
    // The rules of one type arrive in any order of priority and are grouped here until its end
    // tag, where one matcher is made for each priority.
    QHash<int, MagicRuleMatcher::MagicRuleList> rulesByPriority;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QXmlStreamAttributes atts = reader.attributes();
            if (reader.name() == QLatin1String(kMimeTypeTag)) {
                type.setType(atts.value(QLatin1String(kTypeAttribute)).toString());
                // The patterns stand in one attribute, as in "*.c;*.h". Only their text is stored,
                // so they all come back with the default weight.
                const QStringList patterns = atts.value(QLatin1String(kPatternAttribute))
                                                 .toString()
                                                 .split(QLatin1Char(';'));
                type.setGlobPatterns(MimeDatabase::toGlobPatterns(patterns));
            } else if (reader.name() == QLatin1String(kMatchTag)) {
                const QPair<int, int> offset
                    = MagicRule::fromOffset(atts.value(QLatin1String(kOffsetAttribute)).toString());
                // A missing or unreadable number gives 0.
                const int priority = atts.value(QLatin1String(kPriorityAttribute)).toInt();
                const QString ruleType = atts.value(QLatin1String(kTypeAttribute)).toString();
                const QString value = atts.value(QLatin1String(kValueAttribute)).toString();
                const QString mask = atts.value(QLatin1String(kMaskAttribute)).toString();
                // The writer writes the numeric types too; any other text is a byte rule.
                QSharedPointer<MagicRule> rule
                    = MagicRule::create(ruleType, value, offset.first, offset.second, mask);
                if (rule.isNull())
                    rule = MagicRule::create(
                        QLatin1String("byte"), value, offset.first, offset.second, mask);
                rulesByPriority[priority].append(rule);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String(kMimeTypeTag)) {
                QList<MagicRuleMatcherPtr> matchers;
                for (const auto &m : MagicRuleMatcher::createMatchers(rulesByPriority))
                    matchers.append(m.staticCast<MagicRuleMatcher>());
                type.setMagicRuleMatchers(matchers);
                result.types.append(type);
                // Type and rules are reset, or the next type would inherit the matchers of this
                // one.
                type = MimeType();
                rulesByPriority.clear();
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        qWarning() << '"' + QLatin1String(kModifiedMimeTypesFile) + '"' << reader.errorString()
                   << reader.lineNumber() << reader.columnNumber();
        result.status = ReadStatus::Malformed;
        result.error = QString::fromLatin1("%1 (line %2, column %3)")
                           .arg(reader.errorString())
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber());
        return result;
    }
    result.status = ReadStatus::Read;
    return result;
}

// Compares what the file stores about a rule, apart from its priority: a rule the user has only
// given another priority still counts as the same. Sub-rules are not compared either, as the file
// has none.
bool sameRule(const MagicRule &a, const MagicRule &b)
{
    return a.matchType() == b.matchType() && a.matchValue() == b.matchValue()
        && a.startPos() == b.startPos() && a.endPos() == b.endPos() && a.mask() == b.mask();
}

} // anonymous namespace

// Overrides globs and magic rules of registered types with those from the user's file. Types found
// only in the file are ignored, so this has to run after the definitions are loaded.
void MimeDatabasePrivate::syncUserModifiedMimeTypes()
{
    QHash<QString, MimeType> stored;
    // If the file names a type twice, the later entry wins.
    for (const MimeType &t : readUserTypesFile(userTypesFileName()).types)
        stored.insert(t.type(), t);
    if (stored.isEmpty())
        return;

    for (MimeMapEntry &e : m_entries) {
        const auto it = stored.constFind(e.type.type());
        if (it == stored.constEnd())
            continue;
        const QList<MimeGlobPattern> oldGlobs = e.type.globPatterns();
        QList<MimeGlobPattern> globs;
        for (const MimeGlobPattern &g : it.value().globPatterns()) {
            // The file keeps no case sensitivity: a pattern the definitions had keeps theirs.
            Qt::CaseSensitivity cs = g.caseSensitivity();
            for (const MimeGlobPattern &old : oldGlobs) {
                if (old.pattern() == g.pattern()) {
                    cs = old.caseSensitivity();
                    break;
                }
            }
            globs.append(MimeGlobPattern(g.pattern(), g.weight(), cs));
        }
        e.type.setGlobPatterns(globs);

        // The file holds top-level rules only; a rule the definitions had keeps its sub-rules,
        // or it would match far more than it did.
        const QList<MagicRuleMatcherPtr> oldMatchers = e.type.magicRuleMatchers();
        // These matchers come fresh from the file, so filling in their sub-rules does not touch
        // the definitions' own matchers.
        const QList<MagicRuleMatcherPtr> matchers = it.value().magicRuleMatchers();
        for (const MagicRuleMatcherPtr &matcher : matchers) {
            for (const QSharedPointer<MagicRule> &rule : matcher->magicRules()) {
                bool found = false;
                for (const MagicRuleMatcherPtr &old : oldMatchers) {
                    for (const QSharedPointer<MagicRule> &oldRule : old->magicRules()) {
                        if (sameRule(*rule, *oldRule)) {
                            matcher->copySubRules(rule, *old, oldRule);
                            found = true;
                            break;
                        }
                    }
                    // The inner break leaves only one old matcher; this one ends the search, so
                    // that sub-rules are not copied to the same rule twice.
                    if (found)
                        break;
                }
            }
        }
        e.type.setMagicRuleMatchers(matchers);
    }
    // The matcher list still points to matchers that may just have been replaced, so it must be
    // rebuilt before the next search.
    invalidateIndex();
}

// ---------------------------------------------------------------- MimeDatabase

MimeDatabase::MimeDatabase()
    : d(new MimeDatabasePrivate)
{
}

MimeDatabase::~MimeDatabase()
{
    delete d;
}

bool MimeDatabase::addMimeTypes(const QString &fileName, QString *errorMessage)
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    return d->addMimeTypes(fileName, errorMessage);
}

bool MimeDatabase::addMimeTypes(QIODevice *device, QString *errorMessage)
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    // A device has no file name, so this text takes its place.
    return d->addMimeTypes(device, QLatin1String("<stream>"), errorMessage);
}

bool MimeDatabase::addMimeType(const MimeType &mimeType)
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    return d->addMimeType(mimeType);
}

MimeType MimeDatabase::findByType(const QString &typeOrAlias) const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    return d->findByType(typeOrAlias);
}

MimeType MimeDatabase::findByFile(const QFileInfo &fileInfo) const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    return d->findByFile(fileInfo);
}

MimeType MimeDatabase::findByName(const QString &fileName) const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    return d->findByName(fileName);
}

// Takes no lock, yet the search may rebuild the index. The caller has to make sure that nothing
// else uses the database meanwhile.
MimeType MimeDatabase::findByFileUnlocked(const QFileInfo &fileInfo) const
{
    return d->findByFile(fileInfo);
}

MimeType MimeDatabase::findByData(const QByteArray &data) const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    return d->findByData(data);
}

// The lock is taken inside findByType(); locking here as well would block for ever. The same goes
// for the next method and findByFile().
QString MimeDatabase::preferredSuffixByType(const QString &type) const
{
    return findByType(type).preferredSuffix();
}

QString MimeDatabase::preferredSuffixByFile(const QFileInfo &fileInfo) const
{
    return findByFile(fileInfo).preferredSuffix();
}

// Returns false for an unknown type or if the type refuses the suffix. The index holds no
// preferred suffixes and remains valid.
bool MimeDatabase::setPreferredSuffix(const QString &typeOrAlias, const QString &suffix)
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    MimeMapEntry *e = d->entry(typeOrAlias);
    return e && e->type.setPreferredSuffix(suffix);
}

// An unknown type is passed over silently. For a known one the index has to be dropped, since it
// holds copies of the old globs.
void MimeDatabase::setGlobPatterns(
    const QString &typeOrAlias, const QList<MimeGlobPattern> &globPatterns)
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    if (MimeMapEntry *e = d->entry(typeOrAlias)) {
        e->type.setGlobPatterns(globPatterns);
        d->invalidateIndex();
    }
}

void MimeDatabase::setMagicMatchers(const QString &typeOrAlias, const IMagicMatcherList &matchers)
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    if (MimeMapEntry *e = d->entry(typeOrAlias)) {
        e->type.setMagicMatchers(matchers);
        d->invalidateIndex();
    }
}

// Builds a list of its own under the lock, in registry order, so the caller can go through it
// without holding the mutex.
QList<MimeType> MimeDatabase::mimeTypes() const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    QList<MimeType> types;
    types.reserve(d->m_entries.size());
    for (const MimeMapEntry &e : qAsConst(d->m_entries))
        types.append(e.type);
    return types;
}

MimeDatabase::IMagicMatcherList MimeDatabase::magicMatchers() const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    IMagicMatcherList matchers;
    for (const MimeMapEntry &e : qAsConst(d->m_entries))
        matchers += e.type.magicMatchers();
    return matchers;
}

QList<MimeGlobPattern> MimeDatabase::globPatterns() const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    QList<MimeGlobPattern> globs;
    for (const MimeMapEntry &e : qAsConst(d->m_entries))
        globs += e.type.globPatterns();
    return globs;
}

QStringList MimeDatabase::suffixes() const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    QStringList result;
    for (const MimeMapEntry &e : qAsConst(d->m_entries))
        result += e.type.suffixes();
    return result;
}

// Types without a filter string are left out. Two types with equal filters both appear;
// allFiltersString() removes such duplicates.
QStringList MimeDatabase::filterStrings() const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    QStringList result;
    for (const MimeMapEntry &e : qAsConst(d->m_entries)) {
        const QString filter = e.type.filterString();
        if (!filter.isEmpty())
            result.append(filter);
    }
    return result;
}

// Builds the filter list for a file dialog, with the entries separated by ";;" and the one for all
// files in front. If no type has a filter, the result and the optional output are both empty.
QString MimeDatabase::allFiltersString(QString *allFilesFilter) const
{
    if (allFilesFilter)
        allFilesFilter->clear();
    QStringList filters = filterStrings();
    if (filters.isEmpty())
        return QString();
    filters.sort();
    // Removes only neighbouring duplicates, hence the sort before it. The entry for all files is
    // added afterwards so that it stays first.
    filters.erase(std::unique(filters.begin(), filters.end()), filters.end());
    // Translated at the first call and kept for the rest of the process.
    static const QString allFiles = QCoreApplication::translate("Core", "All Files (*)");
    if (allFilesFilter)
        *allFilesFilter = allFiles;
    filters.prepend(allFiles);
    return filters.join(QLatin1String(";;"));
}

// Makes case-sensitive globs that share one weight, in the order of the patterns.
// fromGlobPatterns() returns the texts alone, so weight and case do not survive a round trip.
QList<MimeGlobPattern> MimeDatabase::toGlobPatterns(const QStringList &patterns, int weight)
{
    QList<MimeGlobPattern> globs;
    globs.reserve(patterns.size());
    for (const QString &pattern : patterns)
        globs.append(MimeGlobPattern(pattern, unsigned(weight), Qt::CaseSensitive));
    return globs;
}

QStringList MimeDatabase::fromGlobPatterns(const QList<MimeGlobPattern> &globPatterns)
{
    QStringList patterns;
    patterns.reserve(globPatterns.size());
    for (const MimeGlobPattern &glob : globPatterns)
        patterns.append(glob.pattern());
    return patterns;
}

// Works without a database. The lock is released while the path is looked up, so another thread
// may set the directory in between; the second check keeps that value, and all callers get the
// same one.
QString MimeDatabase::userModifiedMimeTypesDirectory()
{
    {
        std::lock_guard<std::mutex> locker(s_userTypesDirMutex);
        if (!s_userTypesDir.isEmpty())
            return s_userTypesDir;
    }
    const QString dir = ICore::userResourcePath() + QLatin1String("/mimetypes/");
    std::lock_guard<std::mutex> locker(s_userTypesDirMutex);
    if (s_userTypesDir.isEmpty())
        s_userTypesDir = dir;
    return s_userTypesDir;
}

void MimeDatabase::syncUserModifiedMimeTypes()
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    d->syncUserModifiedMimeTypes();
}

// Deletes the file only. Changes already merged into the registry stay until the definitions are
// loaded anew.
void MimeDatabase::clearUserModifiedMimeTypes()
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    QFile::remove(userTypesFileName());
}

QList<MimeType> MimeDatabase::readUserModifiedMimeTypes()
{
    return readUserTypesFile(userTypesFileName()).types;
}

// Adds the given types to the user's file or replaces them there. On failure it returns false with
// a message. On success the message is normally empty, but holds a notice if an unreadable old
// file was set aside, so callers must go by the return value.
bool MimeDatabase::writeUserModifiedMimeTypes(
    const QList<MimeType> &mimeTypes, QString *errorMessage)
{
    // Gives the code below a string to write to even if the caller wants no message.
    QString localError;
    if (!errorMessage)
        errorMessage = &localError;
    errorMessage->clear();

    const QString directory = userModifiedMimeTypesDirectory();
    const QString fileName = userTypesFileName();

    QList<MimeType> allTypes = mimeTypes;
    QSet<QString> names;
    for (const MimeType &t : mimeTypes)
        names.insert(t.type());
    const UserTypesReading stored = readUserTypesFile(fileName);
    // Types stored earlier and not passed in are carried over, so a caller can save one changed
    // type without losing the others. A passed type replaces its stored form.
    for (const MimeType &t : stored.types) {
        if (!names.contains(t.type()))
            allTypes.append(t);
    }

    QString notice;
    if (stored.status == ReadStatus::Unreadable || stored.status == ReadStatus::Malformed) {
        // Writing over it would lose whatever could not be read; keep it for the user.
        const QString backup = fileName + QLatin1String(".bak");
        // QFile::rename() does not overwrite, so an older backup has to go first. Only the latest
        // one is kept.
        QFile::remove(backup);
        if (!QFile::rename(fileName, backup)) {
            *errorMessage = tr("The file %1 cannot be read (%2) and cannot be kept as %3; "
                               "nothing was written.")
                                .arg(QDir::toNativeSeparators(fileName), stored.error,
                                    QDir::toNativeSeparators(backup));
            return false;
        }
        notice = tr("The file %1 could not be read (%2); it was kept as %3.")
                     .arg(QDir::toNativeSeparators(fileName), stored.error,
                         QDir::toNativeSeparators(backup));
    }

    // Also succeeds if the directory is there already.
    if (!QDir().mkpath(directory)) {
        *errorMessage = tr("Cannot create directory %1.").arg(QDir::toNativeSeparators(directory));
        return false;
    }

    // Written to memory first: the XML writer takes a short write of a full disk for success,
    // while the saver checks every byte.
    QByteArray content;
    {
        QXmlStreamWriter writer(&content);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writer.writeStartElement(QLatin1String(kMimeInfoTag));
        for (const MimeType &mt : qAsConst(allTypes)) {
            writer.writeStartElement(QLatin1String(kMimeTypeTag));
            writer.writeAttribute(QLatin1String(kTypeAttribute), mt.type());
            writer.writeAttribute(QLatin1String(kPatternAttribute),
                fromGlobPatterns(mt.globPatterns()).join(QLatin1Char(';')));
            // The file has no element for matchers. Each rule carries the priority of its matcher,
            // and reading uses it to group the rules again.
            for (const MagicRuleMatcherPtr &matcher : mt.magicRuleMatchers()) {
                const QString priority = QString::number(matcher->priority());
                for (const QSharedPointer<MagicRule> &rule : matcher->magicRules()) {
                    writer.writeStartElement(QLatin1String(kMatchTag));
                    writer.writeAttribute(QLatin1String(kValueAttribute), rule->matchValue());
                    writer.writeAttribute(QLatin1String(kTypeAttribute), rule->matchType());
                    writer.writeAttribute(QLatin1String(kOffsetAttribute),
                        MagicRule::toOffset(qMakePair(rule->startPos(), rule->endPos())));
                    writer.writeAttribute(QLatin1String(kPriorityAttribute), priority);
                    if (!rule->mask().isEmpty())
                        writer.writeAttribute(QLatin1String(kMaskAttribute), rule->mask());
                    writer.writeEndElement();
                }
            }
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEndDocument();
    }
    // Unbuffered, so that a short write of a full disk reaches the saver as such; through the
    // write buffer it would pass unnoticed and leave a cut file behind.
    Utils::FileSaver saver(fileName, QIODevice::Unbuffered);
    saver.write(content);
    if (!saver.finalize(errorMessage))
        return false;
    *errorMessage = notice;
    return true;
}

void MimeDatabase::dump(QTextStream &str) const
{
    std::lock_guard<std::mutex> locker(d->m_mutex);
    d->dump(str);
}

// The text is built in a string first, and the stream on it ends before the string is used. dump()
// takes the mutex, so this must not be called while it is held.
QDebug operator<<(QDebug d, const MimeDatabase &db)
{
    QString s;
    {
        QTextStream str(&s);
        db.dump(str);
    }
    d << s;
    return d;
}

} // namespace Core
