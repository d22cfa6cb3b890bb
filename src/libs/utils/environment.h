#pragma once

#include "utils_global.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Utils {

// A process environment as an ordered map of variables, for build steps and tool chains that
// add to the environment a process starts with.
class UTILS_EXPORT Environment
{
public:
    Environment() = default;
    explicit Environment(const QStringList &nameValues);
    static Environment systemEnvironment();

    // Setting a variable replaces its earlier value.
    void set(const QString &name, const QString &value);
    void unset(const QString &name);
    bool hasKey(const QString &name) const { return m_values.contains(name); }
    QString value(const QString &name) const { return m_values.value(name); }
    QStringList keys() const { return m_values.keys(); }
    int size() const { return m_values.size(); }
    // Puts a directory in front of the search path.
    void prependOrSetPath(const QString &directory);

    // The first executable of that name in the search path; empty when there is none.
    QString searchInPath(const QString &executable) const;

    // "NAME=value", sorted by name.
    QStringList toStringList() const;
    QProcessEnvironment toProcessEnvironment() const;

    bool operator==(const Environment &other) const { return m_values == other.m_values; }
    bool operator!=(const Environment &other) const { return m_values != other.m_values; }

private:
    QMap<QString, QString> m_values;
};

} // namespace Utils
