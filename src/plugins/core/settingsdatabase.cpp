#include "settingsdatabase.h"

#include <utils/qtcassert.h>
#include <utils/variantstream.h>

#include <QAtomicInt>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace Core {

class SettingsDatabasePrivate
{
public:
    QString effectiveKey(const QString &key) const
    {
        if (m_groups.isEmpty())
            return key; // shared, not copied: the common case on every read
        QString g = m_groups.join(QLatin1Char('/'));
        if (!g.isEmpty() && !key.isEmpty())
            g += QLatin1Char('/');
        return g + key;
    }

    bool isOpen() const { return m_db.isOpen(); }

    // A null QString binds as SQL NULL, which no "key = ?" ever matches again.
    static QVariant keyValue(const QString &key)
    {
        return key.isNull() ? QVariant(QString::fromLatin1("")) : QVariant(key);
    }

    // Reports the first failed write of the run; later ones would only repeat it.
    void writeFailed(const QSqlQuery &query)
    {
        if (m_writeFailureReported)
            return;
        m_writeFailureReported = true;
        if (m_errorString.isEmpty())
            m_errorString = query.lastError().text();
        qWarning() << "Warning: Failed to write settings database at " << m_fileName << " ("
                   << query.lastError().text() << ")";
    }

    // Each kind of statement is prepared once for the connection's life: preparing costs about
    // as much as running it. Made on first use, and declared after m_db so they go before it.
    QSqlQuery &statement(QSqlQuery &query, const char *sql)
    {
        if (query.lastQuery().isEmpty()) {
            query = QSqlQuery(m_db);
            query.prepare(QLatin1String(sql));
        }
        return query;
    }
    QSqlQuery &insertStatement()
    {
        return statement(m_insert, "INSERT INTO settings VALUES (?, ?)");
    }
    QSqlQuery &selectStatement()
    {
        return statement(m_select, "SELECT value FROM settings WHERE key = ?");
    }
    QSqlQuery &deleteStatement()
    {
        return statement(
            m_delete, "DELETE FROM settings WHERE key = ? OR substr(key, 1, length(?)) = ?");
    }

    QMap<QString, QVariant> m_settings;
    QStringList m_groups;
    QSqlDatabase m_db;
    QSqlQuery m_insert;
    QSqlQuery m_select;
    QSqlQuery m_delete;
    QString m_fileName;
    QString m_connectionName;
    QString m_errorString;
    bool m_writeFailureReported = false;
};

// SQLite keeps text, numbers and bytes. The driver turns any other value into text, which for
// lists of more than one string, maps, sizes and the like is the empty string: the value would
// be gone at the next start. Such values are written as bytes behind a marker and read back as
// they were. Bytes that happen to begin with the marker are written the same way, so that no
// stored byte array is ever mistaken for an encoded value.
static QByteArray encodedValueMarker()
{
    return QByteArray("\0VxVariant\1", 11);
}

static bool isStoredAsItIs(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    case QMetaType::QByteArray:
        return !value.toByteArray().startsWith(encodedValueMarker());
    default:
        return false;
    }
}

static QVariant toStoredValue(const QVariant &value)
{
    if (isStoredAsItIs(value))
        return value;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << value;
    if (out.status() != QDataStream::Ok)
        return value; // a type without stream operators: whatever the driver makes of it
    return QVariant(encodedValueMarker() + payload);
}

static QVariant fromStoredValue(const QVariant &stored)
{
    if (stored.userType() != QMetaType::QByteArray)
        return stored;
    const QByteArray bytes = stored.toByteArray();
    const QByteArray marker = encodedValueMarker();
    if (!bytes.startsWith(marker))
        return stored;
    QDataStream in(bytes.mid(marker.size()));
    in.setVersion(QDataStream::Qt_5_15);
    QVariant value;
    return Utils::readVariant(in, &value) ? value : stored;
}

// QtSql keeps connections in a process-wide registry by name; each store needs its own name so
// that destroying one never closes another's file.
static QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("settings.%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

SettingsDatabase::SettingsDatabase(const QString &path, const QString &application, QObject *parent)
    : QObject(parent)
    , d(new SettingsDatabasePrivate)
{
    const QLatin1Char slash('/');

    QDir pathDir(path);
    if (!pathDir.exists())
        pathDir.mkpath(pathDir.absolutePath());

    d->m_fileName = path;
    if (!d->m_fileName.endsWith(slash))
        d->m_fileName += slash;
    d->m_fileName += application;
    d->m_fileName += QLatin1String(".db");

    d->m_connectionName = nextConnectionName();
    d->m_db = QSqlDatabase::addDatabase(QLatin1String("QSQLITE"), d->m_connectionName);
    d->m_db.setDatabaseName(d->m_fileName);
    if (!d->m_db.open()) {
        d->m_errorString = d->m_db.lastError().text();
        qWarning() << "Warning: Failed to open settings database at " << d->m_fileName << " ("
                   << d->m_db.lastError().text() << ")";
        return;
    }

    // Opening is lazy in SQLite: an unreadable or corrupt file shows up only here. Then the
    // file is left alone (it may still be worth rescuing) and the run keeps its settings in
    // memory instead of failing on every statement.
    QSqlQuery createTable(d->m_db);
    if (!createTable.prepare(QLatin1String(
            "CREATE TABLE IF NOT EXISTS settings (key PRIMARY KEY ON CONFLICT REPLACE, value)"))
        || !createTable.exec()) {
        d->m_errorString = createTable.lastError().text();
        qWarning() << "Warning: Failed to prepare settings database at " << d->m_fileName << " ("
                   << createTable.lastError().text() << ")";
        createTable = QSqlQuery();
        d->m_db.close();
        return;
    }

    QSqlQuery query(d->m_db);
    if (query.exec(QLatin1String("SELECT key FROM settings"))) {
        while (query.next())
            d->m_settings.insert(query.value(0).toString(), QVariant());
    }
}

SettingsDatabase::~SettingsDatabase()
{
    const QString connectionName = d->m_connectionName;
    delete d; // drops the last handle, so removing the connection closes the file silently
    QSqlDatabase::removeDatabase(connectionName);
}

void SettingsDatabase::setValue(const QString &key, const QVariant &value)
{
    const QString effectiveKey = d->effectiveKey(key);
    d->m_settings.insert(effectiveKey, value);

    if (!d->isOpen())
        return;

    // One statement: SQLite commits the row as a whole or not at all.
    QSqlQuery &query = d->insertStatement();
    query.bindValue(0, SettingsDatabasePrivate::keyValue(effectiveKey));
    query.bindValue(1, toStoredValue(value));
    if (!query.exec())
        d->writeFailed(query);
}

QVariant SettingsDatabase::value(const QString &key, const QVariant &defaultValue) const
{
    const QString effectiveKey = d->effectiveKey(key);
    QVariant value = defaultValue;

    // One walk of the map: the entry found (every stored key has one, empty until first read)
    // is filled in place, and only a key new to the map walks it again.
    auto it = d->m_settings.find(effectiveKey);
    if (it != d->m_settings.end() && it.value().isValid())
        return it.value();

    if (!d->isOpen())
        return value;

    QSqlQuery &query = d->selectStatement();
    query.bindValue(0, SettingsDatabasePrivate::keyValue(effectiveKey));
    if (query.exec() && query.next())
        value = fromStoredValue(query.value(0));
    // A statement left on a row holds SQLite's read lock.
    query.finish();

    if (it != d->m_settings.end())
        it.value() = value;
    else
        d->m_settings.insert(effectiveKey, value);
    return value;
}

bool SettingsDatabase::contains(const QString &key) const
{
    return d->m_settings.contains(d->effectiveKey(key));
}

void SettingsDatabase::remove(const QString &key)
{
    const QString effectiveKey = d->effectiveKey(key);
    const QString childPrefix = effectiveKey + QLatin1Char('/');

    const QStringList keys = d->m_settings.keys();
    for (const QString &k : keys) {
        if (k == effectiveKey || k.startsWith(childPrefix))
            d->m_settings.remove(k);
    }

    if (!d->isOpen())
        return;

    // Keys may hold "_" and "%", and a LIKE pattern would also ignore case, so compare the exact
    // key and the exact "key/" prefix instead.
    QSqlQuery &query = d->deleteStatement();
    query.bindValue(0, SettingsDatabasePrivate::keyValue(effectiveKey));
    query.bindValue(1, childPrefix);
    query.bindValue(2, childPrefix);
    if (!query.exec())
        d->writeFailed(query);
}

void SettingsDatabase::beginGroup(const QString &prefix)
{
    d->m_groups.append(prefix);
}

void SettingsDatabase::endGroup()
{
    QTC_ASSERT(!d->m_groups.isEmpty(), return );
    d->m_groups.removeLast();
}

QString SettingsDatabase::group() const
{
    return d->effectiveKey(QString());
}

QStringList SettingsDatabase::childKeys() const
{
    QStringList children;

    const QString g = group();
    const QLatin1Char slash('/');
    for (auto i = d->m_settings.cbegin(), end = d->m_settings.cend(); i != end; ++i) {
        const QString &key = i.key();
        if (g.isEmpty()) {
            if (!key.contains(slash))
                children.append(key);
            continue;
        }
        if (key.size() > g.size() && key.startsWith(g) && key.at(g.size()) == slash) {
            const QString child = key.mid(g.size() + 1);
            if (!child.contains(slash))
                children.append(child);
        }
    }

    return children;
}

void SettingsDatabase::sync()
{
    // Every change is already in the file.
}

QString SettingsDatabase::fileName() const
{
    return d->m_fileName;
}

QString SettingsDatabase::errorString() const
{
    return d->m_errorString;
}

} // namespace Core
