#pragma once

#include "core_global.h"

#include <QtGlobal>

namespace Core {
namespace Internal {

// The registry's 28-bit hash of n bytes; exported so that its values can be checked.
CORE_EXPORT quint32 idNameHash(const char *str, int n);

} // namespace Internal
} // namespace Core
