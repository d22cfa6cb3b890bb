/*
 * Tests whether a run of byte values, optionally masked, occurs at a permitted position in a block
 * of data. The constructor parses value and mask into two lists, and matches() slides the values
 * over the range that positionRange() grants. Text that cannot be parsed leaves the rule without
 * bytes, and such a rule never matches.
 */
#include "magicbyterule.h"

#include "magicnumberrule.h"

#include <QStringList>

namespace Core {

const QString MagicByteRule::kMatchType(QStringLiteral("byte"));

MagicByteRule::MagicByteRule(const QString &value, int startPos, int endPos, const QString &mask)
    : MagicRule(startPos, endPos)
{
    setMask(mask);
    if (validateByteSequence(value, &m_bytes))
        m_bytesSize = m_bytes.size();
    else
        m_bytes.clear();
    if (!mask.isEmpty() && !validateByteSequence(mask, &m_maskBytes)) {
        // A mask that does not read would let the rule match where it should not.
        m_bytes.clear();
        m_bytesSize = 0;
    }
}

MagicByteRule::~MagicByteRule() = default;

// Text that is not one plain number is cut at the backslashes and each part read as hex, so
// "\0x7f\45" yields 0x7f and 0x45. Values read before a bad part stay in bytes, so a caller has to
// discard them on false.
bool MagicByteRule::validateByteSequence(const QString &sequence, QList<int> *bytes)
{
    // shared-mime-info writes a single byte as a C number: "10" is ten, "0x0a" too.
    if (!sequence.isEmpty() && !sequence.contains(QLatin1Char('\\'))) {
        quint32 v = 0;
        if (MagicNumberRule::parseNumber(sequence, &v)) {
            // The cap keeps huge values positive, so the range check in matches() rejects them.
            if (bytes)
                bytes->append(int(qMin<quint32>(v, 0x7fffffff)));
            return true;
        }
    }
    const QStringList parts = sequence.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int v = part.toInt(&ok, 16); // accepts an optional "0x"
        if (!ok)
            return false;
        if (bytes)
            bytes->append(v);
    }
    return true;
}

QString MagicByteRule::matchType() const
{
    return kMatchType;
}

QString MagicByteRule::matchValue() const
{
    QString value;
    for (int b : m_bytes)
        value += QLatin1String("\\0x") + QString::number(b, 16);
    return value;
}

bool MagicByteRule::matches(const QByteArray &data) const
{
    if (m_bytesSize == 0)
        return false;
    int first = 0;
    int last = 0;
    if (!positionRange(data.size(), m_bytesSize, &first, &last))
        return false;
    const uchar *d = reinterpret_cast<const uchar *>(data.constData());
    for (int i = first; i <= last; ++i) {
        int k = 0;
        for (; k < m_bytesSize; ++k) {
            // Both sides are masked: with mask 0xf0, data 0x4a matches value 0x45.
            const int mask = k < m_maskBytes.size() ? m_maskBytes.at(k) : 0xff;
            if ((d[i + k] & mask) != (m_bytes.at(k) & mask) || m_bytes.at(k) > 0xff
                || m_bytes.at(k) < 0)
                break;
        }
        if (k == m_bytesSize)
            return true;
    }
    return false;
}

} // namespace Core
