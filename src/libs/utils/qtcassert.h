#pragma once

#include "utils_global.h"

namespace Utils {

// Writes the ready-made text of a failed soft assertion as one warning line.
UTILS_EXPORT void writeAssertLocation(const char *msg);
// Same, for callers that must name the condition, file and line themselves:
// writes "cond" in file FILE, line LINE.
UTILS_EXPORT void writeAssertLocation(const char *condition, const char *file, int line);

} // namespace Utils

#define QTC_ASSERT_STRINGIFY_HELPER(x) #x
#define QTC_ASSERT_STRINGIFY(x) QTC_ASSERT_STRINGIFY_HELPER(x)
#define QTC_ASSERT_STRING(cond) \
    ::Utils::writeAssertLocation("\"" cond "\" in file " __FILE__ ", line " QTC_ASSERT_STRINGIFY(__LINE__))

// A soft assertion: when cond is false, one warning line is written and action runs
// (typically "return" or "return value"); nothing aborts.
#define QTC_ASSERT(cond, action) \
    if (Q_LIKELY(cond)) {} else { QTC_ASSERT_STRING(#cond); action; } do {} while (0)
#define QTC_CHECK(cond) \
    if (Q_LIKELY(cond)) {} else { QTC_ASSERT_STRING(#cond); } do {} while (0)
#define QTC_GUARD(cond) ((Q_LIKELY(cond)) ? true : (QTC_ASSERT_STRING(#cond), false))
