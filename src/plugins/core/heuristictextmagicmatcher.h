#pragma once

#include "imagicmatcher.h"

namespace Core {
namespace Internal {

// Takes data for text unless a low control byte comes before any NUL, or a NUL comes without a
// UTF-16 byte order mark. Ranks just above the binary matcher.
class CORE_EXPORT HeuristicTextMagicMatcher : public IMagicMatcher
{
public:
    bool matches(const QByteArray &data) const override;
    int priority() const override { return 3; }

    static bool looksLikeText(const QByteArray &data);
};

} // namespace Internal
} // namespace Core
