#pragma once

#include <buildora/profilematcher.h>

namespace Android {
namespace Internal {

// Accepts a profile with the device, Qt version, tool chain and debugger of a prepared one;
// names and icons do not count, so a renamed default profile is still found.
class AndroidProfileMatcher : public Buildora::ProfileMatcher
{
public:
    explicit AndroidProfileMatcher(const Buildora::Profile *prepared);
    ~AndroidProfileMatcher() override;

    bool matches(const Buildora::Profile *candidate) const override;

private:
    const Buildora::Profile *m_prepared;
};

} // namespace Internal
} // namespace Android
