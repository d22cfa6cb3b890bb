#pragma once

#include "core_global.h"

#include <QPair>
#include <QSharedPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QByteArray;
QT_END_NAMESPACE

namespace Core {

// One test on the first bytes of a file: a value looked for between two offsets.
class CORE_EXPORT MagicRule
{
public:
    MagicRule(int startPos, int endPos);
    virtual ~MagicRule();

    virtual QString matchType() const = 0;
    // The value as written in a definition, so that a rule can be written back unchanged.
    virtual QString matchValue() const = 0;
    virtual bool matches(const QByteArray &data) const = 0;

    int startPos() const { return m_startPos; }
    int endPos() const { return m_endPos; }
    // The "mask" text of the definition; empty when the rule has none.
    QString mask() const { return m_mask; }

    static const QChar kColon;
    static QString toOffset(const QPair<int, int> &startEnd);
    static QPair<int, int> fromOffset(const QString &offset);

    // The rule for a definition's match type ("string", "byte" or one of the numeric types);
    // null for a type that is not supported.
    static QSharedPointer<MagicRule> create(const QString &matchType, const QString &value,
                                            int startPos, int endPos,
                                            const QString &mask = QString());
    static bool isSupportedMatchType(const QString &matchType);

protected:
    void setMask(const QString &mask) { m_mask = mask; }
    // The first and last position at which a match of the given length may begin inside the
    // data; false when there is none. Negative offsets never look before the data.
    bool positionRange(int dataSize, int length, int *first, int *last) const;

private:
    int m_startPos;
    int m_endPos;
    QString m_mask;
};

} // namespace Core
