#pragma once

#include "magicrule.h"

namespace Core {

// Compares a 16- or 32-bit number of a given byte order: the match types "big16", "big32",
// "little16", "little32", "host16" and "host32" of shared-mime-info, with an optional mask.
class CORE_EXPORT MagicNumberRule : public MagicRule
{
public:
    MagicNumberRule(const QString &matchType, const QString &value, int startPos, int endPos,
                    const QString &mask = QString());
    ~MagicNumberRule() override;

    QString matchType() const override;
    QString matchValue() const override;
    bool matches(const QByteArray &data) const override;

    static bool isNumberType(const QString &matchType);
    // A C number: decimal, hex with "0x" or octal with a leading 0.
    static bool parseNumber(const QString &text, quint32 *value);

private:
    QString m_type;
    QString m_valueText;
    quint32 m_value = 0;
    quint32 m_mask = 0xffffffffu;
    int m_size = 0; // 2 or 4; 0 for an unknown type or value: the rule never matches
    bool m_bigEndian = false;
};

} // namespace Core
