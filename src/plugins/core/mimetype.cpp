/*
 * Keeps the data of one MIME type and scores files and buffers against it. Access goes through a
 * QSharedDataPointer, so a call that changes a type first gives it a record of its own when copies
 * share the old one. The suffixes and the preferred suffix derive from the globs:
 * setGlobPatterns() rebuilds them, and setPreferredSuffix() picks from that list. matchesFile()
 * joins two scores, the weight of a matching glob and the priority of a matching magic matcher,
 * and turns to the content when the name does not settle it.
 */
#include "mimetype.h"

#include "filematchcontext.h"
#include "imagicmatcher.h"
#include "magicrulematcher.h"

#include <utils/qtcassert.h>

#include <QDebug>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace Core {

// Accepts "*.cpp" and "*.c++", but not "*.tar.gz", because a second dot is outside the character
// class.
static const QRegularExpression &suffixExpression()
{
    // One compiled expression for all records; matching it from several threads only reads it.
    static const QRegularExpression expression(QStringLiteral("^\\*\\.[\\w+]+$"));
    return expression;
}

MimeTypeData::MimeTypeData()
    : suffixPattern(suffixExpression())
{
    QTC_CHECK(suffixPattern.isValid());
}

void MimeTypeData::clear()
{
    type.clear();
    comment.clear();
    localeComments.clear();
    aliases.clear();
    globPatterns.clear();
    subClassesOf.clear();
    preferredSuffix.clear();
    suffixes.clear();
    magicMatchers.clear();
}

// The star and the dot are cut off, so "*.cpp" is recorded as "cpp". A glob of another form adds
// no suffix, though it still matches names as a glob. A suffix given twice is listed twice.
void MimeTypeData::assignSuffix(const QString &pattern)
{
    // Cheap test first: most globs of real definitions are not of this form at all.
    if (pattern.size() < 3 || !pattern.startsWith(QLatin1String("*.")))
        return;
    if (!suffixPattern.match(pattern).hasMatch())
        return;
    const QString suffix = pattern.mid(2);
    suffixes.push_back(suffix);
    if (preferredSuffix.isEmpty())
        preferredSuffix = suffix;
}

void MimeTypeData::assignSuffixes(const QStringList &patterns)
{
    for (const QString &pattern : patterns)
        assignSuffix(pattern);
}

// Even a null type owns a record, so the other methods use m_d without a test.
MimeType::MimeType()
    : m_d(new MimeTypeData)
{
}

MimeType::MimeType(const MimeType &other) = default;

MimeType::MimeType(const MimeTypeData &data)
    : m_d(new MimeTypeData(data))
{
}

MimeType &MimeType::operator=(const MimeType &other) = default;

MimeType::~MimeType() = default;

void MimeType::clear()
{
    m_d->clear();
}

// The name alone decides: a record with globs or a comment but no type name still counts as null.
bool MimeType::isNull() const
{
    return m_d->type.isEmpty();
}

bool MimeType::isTopLevel() const
{
    return m_d->subClassesOf.isEmpty();
}

QString MimeType::type() const
{
    return m_d->type;
}

void MimeType::setType(const QString &type)
{
    m_d->type = type;
}

QStringList MimeType::aliases() const
{
    return m_d->aliases;
}

void MimeType::setAliases(const QStringList &aliases)
{
    m_d->aliases = aliases;
}

QString MimeType::comment() const
{
    return m_d->comment;
}

void MimeType::setComment(const QString &comment)
{
    m_d->comment = comment;
}

// Without an argument the language part of the system locale is the key, "de" for "de_DE". A
// locale passed in is looked up as it stands, so "de_DE" does not find a comment stored under "de"
// and falls back to the general comment.
QString MimeType::localeComment(const QString &localeArg) const
{
    QString locale = localeArg;
    if (locale.isEmpty()) {
        locale = QLocale::system().name();
        const int underscore = locale.indexOf(QLatin1Char('_'));
        if (underscore != -1)
            locale.truncate(underscore);
    }
    const auto it = m_d->localeComments.constFind(locale);
    if (it == m_d->localeComments.constEnd())
        return m_d->comment;
    return it.value();
}

void MimeType::setLocaleComment(const QString &locale, const QString &comment)
{
    m_d->localeComments[locale] = comment;
}

QList<MimeGlobPattern> MimeType::globPatterns() const
{
    return m_d->globPatterns;
}

// An earlier choice of preferred suffix survives a change of globs as long as its suffix does.
// With "cc" preferred and the new globs "*.cpp" and "*.cc", assignSuffix() first picks "cpp" and
// the last step puts "cc" back; with "*.cpp" alone, "cpp" stays.
void MimeType::setGlobPatterns(const QList<MimeGlobPattern> &globPatterns)
{
    // The non-const data() separates this record from its copies once; the pointer then serves for
    // all the changes below.
    MimeTypeData *d = m_d.data();
    const QString oldPreferredSuffix = d->preferredSuffix;
    d->globPatterns = globPatterns;
    d->suffixes.clear();
    d->preferredSuffix.clear();
    for (const MimeGlobPattern &glob : globPatterns)
        d->assignSuffix(glob.pattern());
    if (oldPreferredSuffix != d->preferredSuffix && d->suffixes.contains(oldPreferredSuffix))
        d->preferredSuffix = oldPreferredSuffix;
}

QStringList MimeType::subClassesOf() const
{
    return m_d->subClassesOf;
}

void MimeType::setSubClassesOf(const QStringList &subClassesOf)
{
    m_d->subClassesOf = subClassesOf;
}

QString MimeType::preferredSuffix() const
{
    return m_d->preferredSuffix;
}

// Takes the bare suffix, such as "cpp". One that is not in the list is refused and the old choice
// stays.
bool MimeType::setPreferredSuffix(const QString &preferredSuffix)
{
    if (!m_d->suffixes.contains(preferredSuffix)) {
        qWarning("%s: Attempt to set preferred suffix to '%s', which is not in the list of "
                 "suffixes: %s.",
                 qPrintable(m_d->type), qPrintable(preferredSuffix),
                 qPrintable(m_d->suffixes.join(QLatin1Char(','))));
        return false;
    }
    m_d->preferredSuffix = preferredSuffix;
    return true;
}

QStringList MimeType::suffixes() const
{
    return m_d->suffixes;
}

// The reference points into the record, so it must not be used after this type is changed or
// destroyed.
const QList<QSharedPointer<IMagicMatcher>> &MimeType::magicMatchers() const
{
    return m_d->magicMatchers;
}

void MimeType::addMagicMatcher(const QSharedPointer<IMagicMatcher> &matcher)
{
    m_d->magicMatchers.push_back(matcher);
}

void MimeType::setMagicMatchers(const QList<QSharedPointer<IMagicMatcher>> &matchers)
{
    m_d->magicMatchers = matchers;
}

QList<QSharedPointer<MagicRuleMatcher>> MimeType::magicRuleMatchers() const
{
    QList<QSharedPointer<MagicRuleMatcher>> result;
    for (const QSharedPointer<IMagicMatcher> &matcher : m_d->magicMatchers) {
        if (auto ruleMatcher = matcher.dynamicCast<MagicRuleMatcher>())
            result.push_back(ruleMatcher);
    }
    return result;
}

void MimeType::setMagicRuleMatchers(const QList<QSharedPointer<MagicRuleMatcher>> &matchers)
{
    QList<QSharedPointer<IMagicMatcher>> &list = m_d->magicMatchers;
    for (auto it = list.begin(); it != list.end();) {
        if (it->dynamicCast<MagicRuleMatcher>())
            it = list.erase(it);
        else
            ++it;
    }
    for (const QSharedPointer<MagicRuleMatcher> &matcher : matchers)
        list.push_back(matcher);
}

bool MimeType::matchesType(const QString &type) const
{
    return m_d->type == type || m_d->aliases.contains(type);
}

// The globs are tried in list order and the first match gives the score, so their order counts
// when several match with different weights.
unsigned MimeType::matchesFileBySuffix(Internal::FileMatchContext &context) const
{
    const QString fileName = context.fileName();
    for (const MimeGlobPattern &glob : m_d->globPatterns) {
        if (glob.matches(fileName))
            return glob.weight();
    }
    return 0;
}

unsigned MimeType::matchesFileByContent(Internal::FileMatchContext &context) const
{
    if (m_d->magicMatchers.isEmpty())
        return 0;
    return matchesData(context.data());
}

// The highest priority among the matchers that match; empty data scores 0 before a matcher sees
// it. A matcher that could not raise the score is not run: with priorities 50, 40 and 60, a match
// of the first skips the second, while the third is still tried.
unsigned MimeType::matchesData(const QByteArray &data) const
{
    if (data.isEmpty())
        return 0;
    unsigned best = 0;
    for (const QSharedPointer<IMagicMatcher> &matcher : m_d->magicMatchers) {
        const unsigned priority = unsigned(matcher->priority());
        if (priority > best && matcher->matches(data))
            best = priority;
    }
    return best;
}

unsigned MimeType::matchesFile(const QFileInfo &file) const
{
    Internal::FileMatchContext context(file);
    const unsigned suffixWeight = matchesFileBySuffix(context);
    // A weight of 100 or more settles the score by name, and the content is not asked for. Below
    // that the better score counts: a glob of 50 and a magic priority of 80 give 80.
    if (suffixWeight >= 100)
        return suffixWeight;
    return qMax(suffixWeight, matchesFileByContent(context));
}

QString MimeType::filterString() const
{
    return formatFilterString(m_d->comment, m_d->globPatterns);
}

// Gives the form that Qt's file dialogs read, such as "C++ source (*.cpp *.cc)". Without globs the
// result is empty, so that a caller can leave the type out.
QString MimeType::formatFilterString(const QString &description,
                                     const QList<MimeGlobPattern> &globs)
{
    if (globs.isEmpty())
        return QString();
    QString filter = description + QLatin1String(" (");
    for (int i = 0; i < globs.size(); ++i) {
        if (i)
            filter += QLatin1Char(' ');
        filter += globs.at(i).pattern();
    }
    filter += QLatin1Char(')');
    return filter;
}

void MimeType::dump(QTextStream &str, int indent) const
{
    const QString prefix(indent, QLatin1Char(' '));
    const QLatin1Char comma(',');
    str << prefix << "Type: " << m_d->type;
    if (!m_d->aliases.isEmpty())
        str << " Aliases: " << m_d->aliases.join(comma);
    str << ", magic: " << m_d->magicMatchers.size() << '\n';
    str << prefix << "Comment: " << m_d->comment << '\n';
    if (!m_d->subClassesOf.isEmpty())
        str << prefix << "SubClassesOf: " << m_d->subClassesOf.join(comma) << '\n';
    if (!m_d->globPatterns.isEmpty()) {
        str << prefix << "Glob: ";
        for (const MimeGlobPattern &glob : m_d->globPatterns)
            str << glob.pattern() << '(' << glob.weight() << ')';
        str << '\n';
        if (!m_d->suffixes.isEmpty()) {
            str << prefix << "Suffixes: " << m_d->suffixes.join(comma)
                << " preferred: " << m_d->preferredSuffix << '\n';
        }
    }
    str << '\n';
}

QDebug operator<<(QDebug d, const MimeType &mt)
{
    QString s;
    {
        QTextStream str(&s);
        mt.dump(str);
    }
    d << s;
    return d;
}

} // namespace Core
