#pragma once

#include "utils_global.h"

#include <QString>
#include <QVariantMap>

namespace Utils {

// Key-value maps kept in a small XML file:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <!DOCTYPE DocType>
//   <veltranix>
//    <data>
//     <variable>Key</variable>
//     <value type="QString">text</value>       (or <valuemap>/<valuelist> for nested values)
//    </data>
//   </veltranix>
//
// Plain values carry their type name and their text form; maps and lists nest, and their
// entries carry a "key" attribute inside a map.
class UTILS_EXPORT PersistentSettingsReader
{
public:
    PersistentSettingsReader() = default;

    // False, with the values empty, when the file is missing, unreadable or malformed.
    bool load(const QString &fileName);
    QVariant restoreValue(const QString &variable) const { return m_values.value(variable); }
    QVariantMap restoreValues() const { return m_values; }
    QString errorString() const { return m_errorString; }

private:
    QVariantMap m_values;
    QString m_errorString;
};

class UTILS_EXPORT PersistentSettingsWriter
{
public:
    PersistentSettingsWriter(const QString &fileName, const QString &docType);

    // Writes the map atomically; false with the reason in errorString otherwise.
    bool save(const QVariantMap &values, QString *errorString = nullptr) const;
    QString fileName() const { return m_fileName; }

private:
    QString m_fileName;
    QString m_docType;
};

} // namespace Utils
