#pragma once

#include "core_global.h"

QT_BEGIN_NAMESPACE
class QByteArray;
QT_END_NAMESPACE

namespace Core {

// Recognises a MIME type by content. Matchers are shared between copies of a type and between
// threads, so an implementation must not change itself while matching.
class CORE_EXPORT IMagicMatcher
{
public:
    virtual bool matches(const QByteArray &data) const = 0;
    // Compared as an unsigned number; 0 never raises a score.
    virtual int priority() const = 0;
    virtual ~IMagicMatcher() = default;
};

} // namespace Core
