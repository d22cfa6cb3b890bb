/*
 * Reads a 16- or 32-bit integer at each permitted offset and compares it with an expected value
 * under a mask. The constructor settles width, byte order, value and mask once, so matches() only
 * has to loop. Width 0 marks whatever could not be understood, and matches() tests it first.
 */
#include "magicnumberrule.h"

#include <QtEndian>

namespace Core {

bool MagicNumberRule::isNumberType(const QString &matchType)
{
    return matchType == QLatin1String("big16") || matchType == QLatin1String("big32")
           || matchType == QLatin1String("little16") || matchType == QLatin1String("little32")
           || matchType == QLatin1String("host16") || matchType == QLatin1String("host32");
}

// Base 0 takes the base from the prefix: "10" is 10, "0x10" is 16 and "010" is 8. toUInt() refuses
// a minus sign, so a second, signed attempt turns "-1" into 0xffffffff. On failure *value is 0.
bool MagicNumberRule::parseNumber(const QString &text, quint32 *value)
{
    bool ok = false;
    const QString t = text.trimmed();
    *value = t.toUInt(&ok, 0);
    if (ok)
        return true;
    const int negative = t.toInt(&ok, 0);
    if (ok)
        *value = quint32(negative);
    return ok;
}

MagicNumberRule::MagicNumberRule(const QString &matchType, const QString &value, int startPos,
                                 int endPos, const QString &mask)
    : MagicRule(startPos, endPos), m_type(matchType), m_valueText(value)
{
    setMask(mask);
    int size = 0;
    if (matchType.endsWith(QLatin1String("16")))
        size = 2;
    else if (matchType.endsWith(QLatin1String("32")))
        size = 4;
    if (matchType.startsWith(QLatin1String("big")))
        m_bigEndian = true;
    else if (matchType.startsWith(QLatin1String("host")))
        m_bigEndian = QSysInfo::ByteOrder == QSysInfo::BigEndian;
    else if (!matchType.startsWith(QLatin1String("little")))
        size = 0;
    if (!parseNumber(value, &m_value))
        size = 0;
    if (!mask.isEmpty() && !parseNumber(mask, &m_mask))
        size = 0;
    // A value wider than the number can never be read from the data.
    if (size == 2 && (m_value & m_mask) > 0xffff)
        size = 0;
    m_size = size;
}

MagicNumberRule::~MagicNumberRule() = default;

QString MagicNumberRule::matchType() const
{
    return m_type;
}

QString MagicNumberRule::matchValue() const
{
    return m_valueText;
}

bool MagicNumberRule::matches(const QByteArray &data) const
{
    if (m_size == 0)
        return false;
    int first = 0;
    int last = 0;
    if (!positionRange(data.size(), m_size, &first, &last))
        return false;
    const uchar *d = reinterpret_cast<const uchar *>(data.constData());
    // With mask 0xff00 the value 0x1234 becomes 0x1200, and data holding 0x12ff matches.
    const quint32 expected = m_value & m_mask;
    for (int i = first; i <= last; ++i) {
        quint32 v;
        // These Qt readers accept unaligned addresses, so i may be odd. The bytes 12 34 (hex) give
        // 0x1234 as big16 and 0x3412 as little16.
        if (m_size == 2)
            v = m_bigEndian ? qFromBigEndian<quint16>(d + i) : qFromLittleEndian<quint16>(d + i);
        else
            v = m_bigEndian ? qFromBigEndian<quint32>(d + i) : qFromLittleEndian<quint32>(d + i);
        if ((v & m_mask) == expected)
            return true;
    }
    return false;
}

} // namespace Core
