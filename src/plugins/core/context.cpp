#include "context.h"

namespace Core {

Context::Context(const char *base, int number)
{
    add(Id(QString::fromLatin1(base ? base : "") + QString::number(number)).uniqueIdentifier());
}

void Context::add(const Context &other)
{
    if (d.isEmpty()) {
        d = other.d; // share instead of copying element by element
        return;
    }
    d += other.d;
}

void Context::removeAt(int i)
{
    if (i < 0 || i >= d.size())
        return;
    d.removeAt(i);
}

} // namespace Core
