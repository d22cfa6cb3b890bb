/*
 * Holds what the rules share, namely the offsets and their text form, and builds the concrete rule
 * for a match type. create() picks the subclass by the type name. The subclass then calls
 * positionRange() before it reads data, which keeps its loop inside the buffer.
 */
#include "magicrule.h"

#include "magicbyterule.h"
#include "magicnumberrule.h"
#include "magicstringrule.h"

#include <QStringList>

namespace Core {

const QChar MagicRule::kColon(QLatin1Char(':'));

MagicRule::MagicRule(int startPos, int endPos)
    : m_startPos(startPos), m_endPos(endPos)
{
}

MagicRule::~MagicRule() = default;

QString MagicRule::toOffset(const QPair<int, int> &startEnd)
{
    return QString::fromLatin1("%1:%2").arg(startEnd.first).arg(startEnd.second);
}

// split() yields at least one part even for empty text, so at(0) is valid. "4:8" gives (4, 8) and
// "4" gives (4, 4); a part that is not a number counts as 0.
QPair<int, int> MagicRule::fromOffset(const QString &offset)
{
    const QStringList parts = offset.split(kColon);
    const int start = parts.at(0).toInt();
    // A single number stands for one position, as in the definitions.
    const int end = parts.size() > 1 ? parts.at(1).toInt() : start;
    return qMakePair(start, end);
}

// Has to accept the same types that create() can build; a new type goes into both.
bool MagicRule::isSupportedMatchType(const QString &matchType)
{
    return matchType == MagicStringRule::kMatchType || matchType == MagicByteRule::kMatchType
           || MagicNumberRule::isNumberType(matchType);
}

QSharedPointer<MagicRule> MagicRule::create(const QString &matchType, const QString &value,
                                            int startPos, int endPos, const QString &mask)
{
    if (matchType == MagicStringRule::kMatchType)
        return QSharedPointer<MagicRule>(new MagicStringRule(value, startPos, endPos, mask));
    if (matchType == MagicByteRule::kMatchType)
        return QSharedPointer<MagicRule>(new MagicByteRule(value, startPos, endPos, mask));
    if (MagicNumberRule::isNumberType(matchType))
        return QSharedPointer<MagicRule>(
            new MagicNumberRule(matchType, value, startPos, endPos, mask));
    return QSharedPointer<MagicRule>();
}

bool MagicRule::positionRange(int dataSize, int length, int *first, int *last) const
{
    // For 10 bytes of data, length 4 and offsets 2 to 100, lastFit is 6, so the positions 2 to 6
    // remain.
    const qint64 start = qMax(0, m_startPos);
    const qint64 lastFit = qint64(dataSize) - length;
    const qint64 end = qMin<qint64>(m_endPos, lastFit);
    if (m_endPos < 0 || start > end)
        return false;
    *first = int(start);
    *last = int(end);
    return true;
}

} // namespace Core
