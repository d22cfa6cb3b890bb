#pragma once

#include "imagicmatcher.h"

namespace Core {
namespace Internal {

// Accepts any data, at the lowest priority: what nothing else claims is binary.
class BinaryMatcher : public IMagicMatcher
{
public:
    bool matches(const QByteArray &) const override { return true; }
    int priority() const override { return 2; }
};

} // namespace Internal
} // namespace Core
