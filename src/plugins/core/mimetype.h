#pragma once

#include "core_global.h"
#include "mimeglobpattern.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QSharedPointer>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QDebug;
class QFileInfo;
class QTextStream;
QT_END_NAMESPACE

namespace Core {

class IMagicMatcher;
class MagicRuleMatcher;

namespace Internal { class FileMatchContext; }

// The record shared by copies of a MimeType.
class CORE_EXPORT MimeTypeData : public QSharedData
{
public:
    MimeTypeData();

    // Empties every field but the suffix pattern.
    void clear();
    // Records the suffix of a "*.ext" glob; the first one becomes the preferred suffix.
    void assignSuffix(const QString &pattern);
    void assignSuffixes(const QStringList &patterns);

    QRegularExpression suffixPattern;
    QString type;
    QString comment;
    QHash<QString, QString> localeComments;
    QStringList aliases;
    QList<MimeGlobPattern> globPatterns;
    QStringList subClassesOf;
    QString preferredSuffix;
    QStringList suffixes;
    QList<QSharedPointer<IMagicMatcher>> magicMatchers;
};

// One MIME type: name, comments, aliases, parents, globs and content matchers. A value type;
// copies share their record until one of them changes.
class CORE_EXPORT MimeType
{
public:
    MimeType();
    MimeType(const MimeType &other);
    explicit MimeType(const MimeTypeData &data);
    MimeType &operator=(const MimeType &other);
    ~MimeType();

    void clear();
    bool isNull() const;
    explicit operator bool() const { return !isNull(); }
    bool isTopLevel() const;

    QString type() const;
    void setType(const QString &type);
    QStringList aliases() const;
    void setAliases(const QStringList &aliases);
    QString comment() const;
    void setComment(const QString &comment);
    QString localeComment(const QString &locale = QString()) const;
    void setLocaleComment(const QString &locale, const QString &comment);
    QList<MimeGlobPattern> globPatterns() const;
    void setGlobPatterns(const QList<MimeGlobPattern> &globPatterns);
    QStringList subClassesOf() const;
    void setSubClassesOf(const QStringList &subClassesOf);
    QString preferredSuffix() const;
    bool setPreferredSuffix(const QString &preferredSuffix);
    QStringList suffixes() const;

    const QList<QSharedPointer<IMagicMatcher>> &magicMatchers() const;
    void addMagicMatcher(const QSharedPointer<IMagicMatcher> &matcher);
    void setMagicMatchers(const QList<QSharedPointer<IMagicMatcher>> &matchers);
    // Only the matchers built from "magic" elements; the automatic ones are left out.
    QList<QSharedPointer<MagicRuleMatcher>> magicRuleMatchers() const;
    // Replaces the rule matchers and keeps the others in their order.
    void setMagicRuleMatchers(const QList<QSharedPointer<MagicRuleMatcher>> &matchers);

    bool matchesType(const QString &type) const;

    // Scores: 0 is no match; compare them as unsigned numbers.
    unsigned matchesFileBySuffix(Internal::FileMatchContext &context) const;
    unsigned matchesFileByContent(Internal::FileMatchContext &context) const;
    unsigned matchesData(const QByteArray &data) const;
    unsigned matchesFile(const QFileInfo &file) const;

    QString filterString() const;
    static QString formatFilterString(const QString &description,
                                      const QList<MimeGlobPattern> &globs);

    void dump(QTextStream &str, int indent = 0) const;

private:
    QSharedDataPointer<MimeTypeData> m_d;
};

CORE_EXPORT QDebug operator<<(QDebug d, const MimeType &mt);

} // namespace Core
