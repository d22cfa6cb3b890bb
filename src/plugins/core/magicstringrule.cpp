/*
 * Searches for a byte pattern, optionally under a byte mask, among the permitted start positions.
 * The constructor resolves the escapes of the value and turns the hexadecimal mask into bytes,
 * padded to at least the pattern's length. matches() relies on that padding and goes one of three
 * ways: a single compare, a plain search or a masked loop.
 */
#include "magicstringrule.h"

#include <QDebug>

#include <cstring>

namespace Core {

const QString MagicStringRule::kMatchType(QStringLiteral("string"));

// Returns -1 for anything but a hex digit; the escape parser stops on it and the mask parser fails
// on it.
static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArray MagicStringRule::decodeValue(const QString &value)
{
    // Backslash is ASCII, so the escapes can be resolved on the UTF-8 bytes.
    const QByteArray in = value.toUtf8();
    if (!in.contains('\\'))
        return in;
    QByteArray out;
    out.reserve(in.size());
    const int n = in.size();
    for (int i = 0; i < n; ++i) {
        const char c = in.at(i);
        // A backslash at the very end has nothing to escape and is kept as a plain byte.
        if (c != '\\' || i + 1 >= n) {
            out.append(c);
            continue;
        }
        const char e = in.at(++i);
        switch (e) {
        case 'n': out.append('\n'); break;
        case 't': out.append('\t'); break;
        case 'r': out.append('\r'); break;
        case 'b': out.append('\b'); break;
        case 'f': out.append('\f'); break;
        case 'v': out.append('\v'); break;
        case 'a': out.append('\a'); break;
        case 'x': {
            int v = 0;
            int digits = 0;
            // At most two digits are taken, so "\x414" gives the byte 0x41 followed by the
            // character 4.
            while (digits < 2 && i + 1 < n && hexDigit(in.at(i + 1)) >= 0) {
                v = v * 16 + hexDigit(in.at(++i));
                ++digits;
            }
            if (digits == 0)
                out.append('x'); // "\x" without digits stands for itself
            else
                out.append(char(v));
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                int v = e - '0';
                int digits = 1;
                while (digits < 3 && i + 1 < n && in.at(i + 1) >= '0' && in.at(i + 1) <= '7') {
                    v = v * 8 + (in.at(++i) - '0');
                    ++digits;
                }
                // Three octal digits reach up to 0777, which is 511; only the low eight bits are
                // kept, so "\777" gives 0xff.
                out.append(char(v & 0xff));
            } else {
                out.append(e); // "\\", "\ " and any other escaped character stand for themselves
            }
        }
    }
    return out;
}

// A string mask is written as hexadecimal bytes, "0xff00ff".
static bool decodeMask(const QString &mask, QByteArray *bytes)
{
    QString hex = mask;
    if (hex.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        hex.remove(0, 2);
    // Two digits make one byte, so an odd count cannot be divided into bytes.
    if (hex.isEmpty() || hex.size() % 2)
        return false;
    const QByteArray latin = hex.toLatin1();
    for (int i = 0; i < latin.size(); i += 2) {
        const int hi = hexDigit(latin.at(i));
        const int lo = hexDigit(latin.at(i + 1));
        if (hi < 0 || lo < 0)
            return false;
        bytes->append(char(hi * 16 + lo));
    }
    return true;
}

MagicStringRule::MagicStringRule(const QString &value, int startPos, int endPos,
                                 const QString &mask)
    : MagicRule(startPos, endPos), m_value(value), m_pattern(decodeValue(value))
{
    setMask(mask);
    if (!mask.isEmpty()) {
        if (!decodeMask(mask, &m_maskBytes)) {
            qWarning("%s: Invalid mask '%s'.", Q_FUNC_INFO, qPrintable(mask));
            m_valid = false;
        }
        // A short mask leaves the remaining bytes unmasked.
        while (m_maskBytes.size() < m_pattern.size())
            m_maskBytes.append(char(0xff));
    }
}

MagicStringRule::~MagicStringRule() = default;

QString MagicStringRule::matchType() const
{
    return kMatchType;
}

QString MagicStringRule::matchValue() const
{
    return m_value;
}

bool MagicStringRule::matches(const QByteArray &data) const
{
    const int length = m_pattern.size();
    int first = 0;
    int last = 0;
    // A mask that could not be read disables the rule instead of letting it match unmasked.
    if (!m_valid || !positionRange(data.size(), length, &first, &last))
        return false;
    const char *d = data.constData();
    const char *p = m_pattern.constData();
    if (m_maskBytes.isEmpty()) {
        if (first == last)
            return std::memcmp(d + first, p, size_t(length)) == 0;
        // Only the beginning of a match is bounded by the end position.
        const QByteArray window = QByteArray::fromRawData(d, last + length);
        // The window ends where the last permitted match would end, so no hit can start after
        // last: with last 6 and length 4 it covers bytes 0 to 9. fromRawData() does not copy, so
        // the window must not outlive data.
        return window.indexOf(m_pattern, first) >= 0;
    }
    const char *m = m_maskBytes.constData();
    for (int i = first; i <= last; ++i) {
        int k = 0;
        // XOR leaves the differing bits and the mask drops those that do not count: 0x4a against
        // 0x45 under 0xf0 gives 0x0f & 0xf0, which is 0.
        while (k < length && ((d[i + k] ^ p[k]) & m[k]) == 0)
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

} // namespace Core
