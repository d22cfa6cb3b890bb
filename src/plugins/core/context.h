#pragma once

#include "core_global.h"
#include "id.h"

#include <QList>

namespace Core {

// An ordered list of unique identifiers; the first has the highest priority when a command looks
// for the action registered for a context. The list itself does not prevent duplicates.
class CORE_EXPORT Context
{
public:
    Context() = default;
    explicit Context(const char *c1) { add(c1); }
    Context(const char *c1, const char *c2) { add(c1); add(c2); }
    Context(const char *c1, const char *c2, const char *c3) { add(c1); add(c2); add(c3); }
    // The id of base (read as Latin-1) followed by number in decimal, e.g. "Editor.12".
    Context(const char *base, int number);

    using const_iterator = QList<int>::const_iterator;

    int size() const { return d.size(); }
    bool isEmpty() const { return d.isEmpty(); }
    int at(int i) const { return d.at(i); }
    int indexOf(int uid) const { return d.indexOf(uid); }
    bool contains(int uid) const { return d.contains(uid); }
    // Interns name when it was never seen before.
    bool contains(const char *name) const { return d.contains(Id(name).uniqueIdentifier()); }

    const_iterator begin() const { return d.constBegin(); }
    const_iterator end() const { return d.constEnd(); }

    void add(const Context &other);
    void add(int uid) { d.append(uid); }
    void add(const char *name) { d.append(Id(name).uniqueIdentifier()); }
    void prepend(int uid) { d.prepend(uid); }
    void removeAt(int i);

    bool operator==(const Context &other) const { return d == other.d; }
    bool operator!=(const Context &other) const { return d != other.d; }

private:
    QList<int> d;
};

} // namespace Core

Q_DECLARE_METATYPE(Core::Context)
