#pragma once

#include "androidfixture.h"

#include <android/androidsettings.h>

namespace TestKit {

// Android settings that point at the fixture's SDK and NDK, for the suites that link the Android
// plugin; the NDK toolchain version is set where one is given.
inline Android::Internal::AndroidSettings androidFixtureSettings(
    const AndroidFixture &fixture, const QString &ndkToolchainVersion = QString())
{
    Android::Internal::AndroidSettings settings;
    settings.sdkLocation = Utils::FileName::fromString(fixture.sdkPath());
    settings.ndkLocation = Utils::FileName::fromString(fixture.ndkPath());
    if (!ndkToolchainVersion.isEmpty())
        settings.ndkToolchainVersion = ndkToolchainVersion;
    return settings;
}

} // namespace TestKit
