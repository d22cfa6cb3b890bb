#pragma once

#include "core_global.h"

#include <QRegExp>
#include <QSharedPointer>
#include <QString>

namespace Core {

// One glob of a MIME type with its weight. Matching keeps no state, so copies of a pattern may
// be matched from several threads at once.
class CORE_EXPORT MimeGlobPattern
{
public:
    // How a glob is matched; the registry indexes the simple kinds by name.
    enum Kind {
        NeverMatches, // empty or invalid
        Literal,      // "Makefile": the whole name
        Suffix,       // "*.cpp", "*~": a star and literal text
        Prefix,       // "README*": literal text and a star
        Wildcard      // anything else
    };

    explicit MimeGlobPattern(const QRegExp &regExp, unsigned weight = 100);
    MimeGlobPattern(const QString &pattern, unsigned weight,
                    Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive);
    ~MimeGlobPattern();

    // The glob as a wildcard expression of its case sensitivity.
    QRegExp regExp() const;
    QString pattern() const;
    unsigned weight() const { return m_weight; }
    Qt::CaseSensitivity caseSensitivity() const;
    bool isValid() const;

    // Whether the glob matches the whole file name (without directory).
    bool matches(const QString &fileName) const;

    Kind kind() const;
    // The literal text of the simple kinds, lower case when the glob ignores case.
    QString literal() const;

private:
    class Compiled;
    QSharedPointer<const Compiled> m_compiled;
    unsigned m_weight;
};

} // namespace Core
