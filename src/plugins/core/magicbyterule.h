#pragma once

#include "magicrule.h"

#include <QList>

namespace Core {

// Looks for a sequence of byte values: "\0x7f\0x45" or, as shared-mime-info writes single
// bytes, one C number ("10", "0x0a", "012").
class CORE_EXPORT MagicByteRule : public MagicRule
{
public:
    MagicByteRule(const QString &value, int startPos, int endPos,
                  const QString &mask = QString());
    ~MagicByteRule() override;

    QString matchType() const override;
    QString matchValue() const override;
    bool matches(const QByteArray &data) const override;

    static const QString kMatchType;
    static bool validateByteSequence(const QString &sequence, QList<int> *bytes = nullptr);

private:
    int m_bytesSize = 0;
    QList<int> m_bytes;
    QList<int> m_maskBytes; // empty: no mask; shorter than the values: the rest is 0xff
};

} // namespace Core
