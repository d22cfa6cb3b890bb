#pragma once

#include <core/imagicmatcher.h>

// A matcher with a fixed answer that counts how often it is asked.
class FixedMatcher : public Core::IMagicMatcher
{
public:
    FixedMatcher(int priority, bool result = true)
        : m_priority(priority)
        , m_result(result)
    {
    }
    bool matches(const QByteArray &) const override
    {
        ++calls;
        return m_result;
    }
    int priority() const override { return m_priority; }
    mutable int calls = 0;

private:
    int m_priority;
    bool m_result;
};
