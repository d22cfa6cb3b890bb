#pragma once

#include "utils_global.h"

#include <QMetaType>
#include <QString>

QT_BEGIN_NAMESPACE
class QFileInfo;
QT_END_NAMESPACE

namespace Utils {

// A file name: a path text with the two ways of extending it that tool paths need. It never
// touches the file system except in toFileInfo() and exists().
class UTILS_EXPORT FileName
{
public:
    FileName() = default;
    static FileName fromString(const QString &path);
    // Native separators ("\\" on Windows hosts) become "/".
    static FileName fromUserInput(const QString &path);

    QString toString() const { return m_path; }
    QString toUserOutput() const;
    bool isEmpty() const { return m_path.isEmpty(); }
    QFileInfo toFileInfo() const;
    bool exists() const;

    // Joins a relative path with one "/" between the two. An empty file name yields the relative
    // path alone, so a tool whose base location is unset is looked up through the search path.
    FileName &appendPath(const QString &relativePath);
    // Adds the text directly, with no separator (a suffix such as "-gdb").
    FileName &append(const QString &text);
    FileName pathAppended(const QString &relativePath) const;
    FileName stringAppended(const QString &text) const;

    bool operator==(const FileName &other) const { return m_path == other.m_path; }
    bool operator!=(const FileName &other) const { return m_path != other.m_path; }

private:
    explicit FileName(const QString &path)
        : m_path(path)
    {
    }

    QString m_path;
};

} // namespace Utils

Q_DECLARE_METATYPE(Utils::FileName)
