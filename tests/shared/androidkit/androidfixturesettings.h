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

// The settings above, with the tools that build and sign packages: Ant, the JDK and gdbserver.
inline Android::Internal::AndroidSettings androidPackagingSettings(const AndroidFixture &fixture,
    const QString &ant, const QString &jdk, const QString &gdbserver)
{
    Android::Internal::AndroidSettings settings = androidFixtureSettings(fixture);
    settings.antLocation = Utils::FileName::fromString(ant);
    settings.openJDKLocation = Utils::FileName::fromString(jdk);
    settings.gdbserverLocation = Utils::FileName::fromString(gdbserver);
    return settings;
}

} // namespace TestKit
