#pragma once

#include "core_global.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace Core {

class SettingsDatabasePrivate;

// A key-value store for settings that are too large or written too often for the user settings
// file. It lives in an SQLite file, groups keys like QSettings (prefixes joined by "/"), answers
// from an in-memory cache and writes every change to the file at once. When the file cannot be
// used it warns once and goes on as an in-memory store for the rest of the run.
// GUI thread only.
class CORE_EXPORT SettingsDatabase : public QObject
{
    Q_OBJECT

public:
    // The file is path + "/" + application + ".db"; path is created when missing.
    SettingsDatabase(const QString &path, const QString &application, QObject *parent = nullptr);
    ~SettingsDatabase() override;

    void setValue(const QString &key, const QVariant &value);
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    bool contains(const QString &key) const;
    // Removes key and every key below it ("key/..."), nothing else.
    void remove(const QString &key);

    void beginGroup(const QString &prefix);
    void endGroup();
    QString group() const;
    QStringList childKeys() const;

    // Every change is already in the file.
    void sync();

    // The file behind the store, whether or not it could be opened.
    QString fileName() const;
    // Why the file could not be opened or the first write of this run failed; empty while
    // every change reached the file.
    QString errorString() const;

private:
    SettingsDatabasePrivate *d;
};

} // namespace Core
