#pragma once

#include "magicrule.h"

#include <QByteArray>

namespace Core {

// Looks for a byte string. The value may carry the escapes of shared-mime-info ("\x89",
// octal "\377", "\n", "\t", "\\", "\ "); it is kept as given so that it writes back unchanged.
class CORE_EXPORT MagicStringRule : public MagicRule
{
public:
    MagicStringRule(const QString &value, int startPos, int endPos,
                    const QString &mask = QString());
    ~MagicStringRule() override;

    QString matchType() const override;
    QString matchValue() const override;
    bool matches(const QByteArray &data) const override;

    QByteArray pattern() const { return m_pattern; }

    static const QString kMatchType;
    // The bytes a value stands for, escapes resolved.
    static QByteArray decodeValue(const QString &value);

private:
    QString m_value;
    QByteArray m_pattern;
    QByteArray m_maskBytes; // empty: no mask
    bool m_valid = true;
};

} // namespace Core
