/*
 * Sorts a glob into its kind once, on construction, so that matching a simple one is a plain
 * string comparison and the rest run an expression compiled beforehand. The result sits in a
 * Compiled record that copies of a pattern share, while the weight belongs to each copy. matches()
 * and the accessors just read that record. A glob that is empty or gives an invalid expression
 * keeps the kind it starts with and matches no name.
 */
#include "mimeglobpattern.h"

#include <QRegularExpression>

namespace Core {

// Immutable after construction and shared between copies.
class MimeGlobPattern::Compiled
{
public:
    Compiled(const QString &pattern, Qt::CaseSensitivity cs, QRegExp::PatternSyntax syntax);

    QString pattern;
    Qt::CaseSensitivity caseSensitivity;
    QRegExp::PatternSyntax syntax;
    Kind kind = NeverMatches;
    QString literal;
    QRegularExpression regularExpression;
};

static bool hasWildcard(const QStringRef &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            return true;
    }
    return false;
}

MimeGlobPattern::Compiled::Compiled(const QString &p, Qt::CaseSensitivity cs,
                                    QRegExp::PatternSyntax s)
    : pattern(p), caseSensitivity(cs), syntax(s)
{
    if (pattern.isEmpty())
        return;
    // A glob that ignores case stores its literal in lower case, so that literal() can serve as a
    // lookup key; matches() still compares with the glob's case sensitivity.
    const auto fold = [cs](const QString &t) { return cs == Qt::CaseSensitive ? t : t.toLower(); };
    QString expression;
    if (syntax == QRegExp::FixedString) {
        kind = Literal;
        literal = fold(pattern);
        return;
    }
    if (syntax == QRegExp::Wildcard || syntax == QRegExp::WildcardUnix) {
        // A backslash is an escape character in the Unix syntax, so a pattern with one is not
        // taken as plain text and skips the three shortcuts.
        const bool unixEscapes = syntax == QRegExp::WildcardUnix && pattern.contains(QLatin1Char('\\'));
        const int n = pattern.size();
        if (!unixEscapes) {
            if (!hasWildcard(QStringRef(&pattern))) {
                kind = Literal;
                literal = fold(pattern);
                return;
            }
            // "*.cpp" becomes the suffix ".cpp". A lone "*" is kept out by the length test and
            // "*.tar.*" by its second star; both end as expressions.
            if (n > 1 && pattern.at(0) == QLatin1Char('*') && !hasWildcard(pattern.midRef(1))) {
                kind = Suffix;
                literal = fold(pattern.mid(1));
                return;
            }
            if (n > 1 && pattern.at(n - 1) == QLatin1Char('*')
                && !hasWildcard(pattern.leftRef(n - 1))) {
                kind = Prefix;
                literal = fold(pattern.left(n - 1));
                return;
            }
        }
        expression = QRegularExpression::wildcardToRegularExpression(pattern);
    } else {
        // The other syntaxes already are regular expressions; anchoring makes them cover the whole
        // name, as the wildcard conversion does by itself.
        expression = QRegularExpression::anchoredPattern(pattern);
    }
    QRegularExpression::PatternOptions options = QRegularExpression::DontCaptureOption;
    if (cs == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    regularExpression = QRegularExpression(expression, options);
    if (!regularExpression.isValid())
        return;
    // Compiled now, so that matching from several threads only reads it.
    regularExpression.optimize();
    // Set last: an expression found invalid above has left the constructor with NeverMatches.
    kind = Wildcard;
}

MimeGlobPattern::MimeGlobPattern(const QRegExp &regExp, unsigned weight)
    : m_compiled(new Compiled(regExp.pattern(), regExp.caseSensitivity(), regExp.patternSyntax())),
      m_weight(weight)
{
}

MimeGlobPattern::MimeGlobPattern(const QString &pattern, unsigned weight,
                                 Qt::CaseSensitivity caseSensitivity)
    : m_compiled(new Compiled(pattern, caseSensitivity, QRegExp::Wildcard)), m_weight(weight)
{
}

MimeGlobPattern::~MimeGlobPattern() = default;

QRegExp MimeGlobPattern::regExp() const
{
    // Built anew for each call, because QRegExp keeps the state of its last match and the shared
    // record must stay unchanged.
    return QRegExp(m_compiled->pattern, m_compiled->caseSensitivity, m_compiled->syntax);
}

QString MimeGlobPattern::pattern() const
{
    return m_compiled->pattern;
}

Qt::CaseSensitivity MimeGlobPattern::caseSensitivity() const
{
    return m_compiled->caseSensitivity;
}

bool MimeGlobPattern::isValid() const
{
    return m_compiled->kind != NeverMatches;
}

MimeGlobPattern::Kind MimeGlobPattern::kind() const
{
    return m_compiled->kind;
}

QString MimeGlobPattern::literal() const
{
    return m_compiled->literal;
}

bool MimeGlobPattern::matches(const QString &fileName) const
{
    const Compiled &c = *m_compiled;
    switch (c.kind) {
    case NeverMatches:
        return false;
    case Literal:
        return fileName.compare(c.literal, c.caseSensitivity) == 0;
    case Suffix:
        return fileName.endsWith(c.literal, c.caseSensitivity);
    case Prefix:
        return fileName.startsWith(c.literal, c.caseSensitivity);
    case Wildcard:
        return c.regularExpression.match(fileName).hasMatch();
    }
    return false;
}

} // namespace Core
