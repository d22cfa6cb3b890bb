#pragma once

#include <buildora/profile.h>
#include <buildora/profilemanager.h>
#include <buildora/toolchain.h>
#include <buildora/toolchainmanager.h>
#include <versiona/qtversionmanager.h>

namespace TestKit {

// Empties the process-wide registries a test fills: profiles first, as they refer to Qt versions
// and tool chains, then the Qt versions and the tool chains.
inline void clearProjectRegistries()
{
    for (Buildora::Profile *p : Buildora::ProfileManager::instance()->profiles())
        Buildora::ProfileManager::instance()->deregisterProfile(p);
    for (Versiona::BaseQtVersion *v : Versiona::QtVersionManager::instance()->versions())
        Versiona::QtVersionManager::instance()->removeVersion(v);
    for (Buildora::ToolChain *tc : Buildora::ToolChainManager::instance()->toolChains())
        Buildora::ToolChainManager::instance()->deregisterToolChain(tc);
}

} // namespace TestKit
