// The collection's filters are stored as filter attributes, which only the help engine's
// attribute API reads and writes; that API is compiled out below Qt 5.15's deprecation level,
// so this file alone lowers the level before the first Qt header.
#undef QT_DISABLE_DEPRECATED_BEFORE
#define QT_DISABLE_DEPRECATED_BEFORE 0x050C00

#include "helpmanager.h"

#include "icore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace Core {

class HelpManagerPrivate
{
public:
    QStringList installedDocumentationFiles() const;
    bool registerFile(const QString &fileName, const QString &nameSpace);

    bool awaitingSetup = true;
    QHelpEngineCore *engine = nullptr;
    QStringList queuedFiles;
    QStringList queuedNamespaces;
    QHash<QString, QVariant> queuedCustomValues;
};

namespace {

HelpManager *s_instance = nullptr;

// Removes the database connection of one lookup when the lookup leaves its scope, whichever way
// it leaves. Every QSqlDatabase handle of the connection must be gone by then.
class HelpDbConnectionCleaner
{
public:
    explicit HelpDbConnectionCleaner(const QString &name)
        : m_name(name)
    {
    }
    ~HelpDbConnectionCleaner() { QSqlDatabase::removeDatabase(m_name); }

private:
    Q_DISABLE_COPY(HelpDbConnectionCleaner)

    const QString m_name;
};

QString tr(const char *text)
{
    return QCoreApplication::translate("Core::HelpManager", text);
}

QUrl makeHelpUrl(
    const QString &nameSpace, const QString &folder, const QString &fileName, const QString &anchor)
{
    QUrl url;
    url.setScheme(QLatin1String("qthelp"));
    url.setAuthority(nameSpace);
    url.setPath(QLatin1Char('/') + folder + QLatin1Char('/') + fileName);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

bool hasUsableDriver(const QSqlDatabase &db)
{
    return db.driver() && db.driver()->lastError().type() == QSqlError::NoError;
}

// Points the connection at the documentation file of nameSpace. The file is opened read-only:
// a lookup never changes it, and a file that has gone is not created empty.
bool openDocumentation(QSqlDatabase &db, QHelpEngineCore *engine, const QString &nameSpace)
{
    db.close();
    db.setDatabaseName(engine->documentationFileName(nameSpace));
    return db.open();
}

// Adds the read-only SQLite connection called name; an invalid handle where SQLite is not usable.
// The caller removes the connection again (HelpDbConnectionCleaner).
QSqlDatabase addReadOnlyConnection(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String("QSQLITE"), name);
    if (!hasUsableDriver(db))
        return QSqlDatabase();
    db.setConnectOptions(QLatin1String("QSQLITE_OPEN_READONLY"));
    return db;
}

// Hands visit a fresh forward-only query on the documentation file of each namespace the engine
// has registered; a file that does not open is passed over.
template<typename Visit>
void forEachDocumentation(QSqlDatabase &db, QHelpEngineCore *engine, Visit visit)
{
    const QStringList nameSpaces = engine->registeredDocumentations();
    for (const QString &nameSpace : nameSpaces) {
        if (!openDocumentation(db, engine, nameSpace))
            continue;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        visit(query);
    }
}

// The pattern for SQLite's LIKE that matches any text containing key; "\" escapes the
// wildcards "%" and "_" (and itself) of the key, so they match only themselves.
QString containsPattern(const QString &key)
{
    QString escaped;
    escaped.reserve(key.size() + 8);
    for (const QChar c : key) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

void prepareEngine(QHelpEngineCore *engine)
{
    engine->setAutoSaveFilter(false);
    engine->setCurrentFilter(tr("Unfiltered"));
    engine->setupData();
}

// Why fileName, which gave no namespace, cannot be registered.
QString invalidDocumentationReason(const QString &fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.exists())
        return QLatin1String("the file does not exist");
    if (!fi.isFile())
        return QLatin1String("it is not a file");
    if (!fi.isReadable())
        return QLatin1String("the file is not readable");
    return QLatin1String("the file is not a valid help file");
}

} // namespace

QStringList HelpManagerPrivate::installedDocumentationFiles() const
{
    QStringList result;
    QSettings *settings = ICore::settings(QSettings::UserScope);
    if (!settings)
        return result;
    const QStringList entries
        = settings->value(QLatin1String("Help/InstalledDocumentation")).toStringList();
    for (const QString &entry : entries) {
        const QFileInfo fi(entry);
        if (fi.isFile() && fi.isReadable()) {
            result.append(fi.absoluteFilePath());
        } else if (fi.isDir()) {
            const QDir dir(fi.absoluteFilePath());
            const QFileInfoList files = dir.entryInfoList(
                QStringList(QLatin1String("*.qch")), QDir::Files | QDir::Readable, QDir::NoSort);
            for (const QFileInfo &file : files)
                result.append(file.absoluteFilePath());
        }
    }
    return result;
}

bool HelpManagerPrivate::registerFile(const QString &fileName, const QString &nameSpace)
{
    if (engine->registerDocumentation(fileName))
        return true;
    qWarning() << "Error registering namespace '" << nameSpace << "' from file '" << fileName
               << "':" << engine->error();
    // A file the engine refuses half way stays listed under its namespace; take it out, so that
    // a refused file leaves the collection as it was.
    if (engine->registeredDocumentations().contains(nameSpace))
        engine->unregisterDocumentation(nameSpace);
    return false;
}

HelpManager::HelpManager(QObject *parent)
    : QObject(parent)
    , d(new HelpManagerPrivate)
{
    s_instance = this;
}

HelpManager::~HelpManager()
{
    delete d->engine;
    d->engine = nullptr;
    s_instance = nullptr;
    delete d;
}

HelpManager *HelpManager::instance()
{
    return s_instance;
}

QString HelpManager::collectionFilePath()
{
    return QDir::cleanPath(ICore::userResourcePath() + QLatin1String("/helpcollection.qhc"));
}

bool HelpManager::isSetUp() const
{
    return !d->awaitingSetup;
}

void HelpManager::registerDocumentation(const QStringList &fileNames)
{
    if (d->awaitingSetup) {
        d->queuedFiles += fileNames;
        return;
    }

    bool changed = false;
    for (const QString &fileName : fileNames) {
        const QString nameSpace = QHelpEngineCore::namespaceName(fileName);
        if (nameSpace.isEmpty()) {
            qWarning() << "Error registering documentation file '" << fileName
                       << "':" << invalidDocumentationReason(fileName);
            continue;
        }
        if (d->engine->registeredDocumentations().contains(nameSpace)) {
            const QDateTime newDate = QDateTime::fromString(
                QHelpEngineCore::metaData(fileName, QLatin1String("CreationDate")).toString(),
                Qt::ISODate);
            const QDateTime oldDate = QDateTime::fromString(
                QHelpEngineCore::metaData(
                    d->engine->documentationFileName(nameSpace), QLatin1String("CreationDate"))
                    .toString(),
                Qt::ISODate);
            const QString oldFile = d->engine->documentationFileName(nameSpace);
            if (!(oldDate < newDate) || !d->engine->unregisterDocumentation(nameSpace))
                continue;
            if (d->registerFile(fileName, nameSpace)) {
                changed = true;
                continue;
            }
            // Keep the older file rather than leave the namespace without documentation.
            if (!d->engine->registerDocumentation(oldFile))
                changed = true;
            continue;
        }
        if (d->registerFile(fileName, nameSpace))
            changed = true;
    }
    if (changed)
        emit documentationChanged();
}

void HelpManager::unregisterDocumentation(const QStringList &nameSpaces)
{
    if (d->awaitingSetup) {
        d->queuedNamespaces += nameSpaces;
        return;
    }

    bool changed = false;
    for (const QString &nameSpace : nameSpaces) {
        if (d->engine->unregisterDocumentation(nameSpace)) {
            changed = true;
            continue;
        }
        const QString error = d->engine->error();
        qWarning() << "Error unregistering namespace '" << nameSpace << "' from file '"
                   << d->engine->documentationFileName(nameSpace) << "': " << error;
    }
    if (changed)
        emit documentationChanged();
}

void HelpManager::setCustomValue(const QString &key, const QVariant &value)
{
    if (d->awaitingSetup) {
        d->queuedCustomValues.insert(key, value);
        return;
    }
    if (d->engine->setCustomValue(key, value))
        emit collectionFileChanged();
}

QVariant HelpManager::customValue(const QString &key, const QVariant &value) const
{
    if (d->awaitingSetup)
        return QVariant();
    return d->engine->customValue(key, value);
}

void HelpManager::addUserDefinedFilter(const QString &filter, const QStringList &attr)
{
    if (d->awaitingSetup)
        return;
    if (d->engine->addCustomFilter(filter, attr))
        emit collectionFileChanged();
}

void HelpManager::removeUserDefinedFilter(const QString &filter)
{
    if (d->awaitingSetup)
        return;
    if (d->engine->removeCustomFilter(filter))
        emit collectionFileChanged();
}

HelpManager::Filters HelpManager::filters() const
{
    Filters result;
    if (d->awaitingSetup)
        return result;
    const QStringList names = d->engine->customFilters();
    for (const QString &name : names)
        result.insert(name, d->engine->filterAttributes(name));
    return result;
}

HelpManager::Filters HelpManager::fixedFilters() const
{
    Filters result;
    if (d->awaitingSetup)
        return result;

    const QString name = QLatin1String("HelpManager::fixedCustomFilters");
    HelpDbConnectionCleaner cleaner(name);
    QSqlDatabase db = addReadOnlyConnection(name);
    if (!db.isValid())
        return result;
    forEachDocumentation(db, d->engine, [&](QSqlQuery &query) {
        if (!query.exec(QLatin1String("SELECT Name FROM FilterNameTable")))
            return;
        while (query.next()) {
            const QString filter = query.value(0).toString();
            result.insert(filter, d->engine->filterAttributes(filter));
        }
    });
    return result;
}

HelpManager::Filters HelpManager::userDefinedFilters() const
{
    Filters all = filters();
    const Filters fixed = fixedFilters();
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        all.remove(it.key());
    return all;
}

HelpManager::Links HelpManager::linksForIdentifier(const QString &id) const
{
    Links result;
    if (d->awaitingSetup)
        return result;
    const QList<QHelpLink> links = d->engine->documentsForIdentifier(id);
    for (const QHelpLink &link : links)
        result.insert(link.title, link.url);
    return result;
}

HelpManager::Links HelpManager::linksForKeyword(const QString &keyword) const
{
    Links result;
    if (d->awaitingSetup)
        return result;

    const QString name = QLatin1String("HelpManager::linksForKeyword");
    HelpDbConnectionCleaner cleaner(name);
    QSqlDatabase db = addReadOnlyConnection(name);
    if (!db.isValid())
        return result;
    forEachDocumentation(db, d->engine, [&](QSqlQuery &query) {
        if (!query.prepare(
                QLatin1String("SELECT FileNameTable.Title, NamespaceTable.Name, FolderTable.Name, "
                              "FileNameTable.Name, IndexTable.Anchor "
                              "FROM IndexTable, FileNameTable, FolderTable, NamespaceTable "
                              "WHERE IndexTable.FileId = FileNameTable.FileId "
                              "AND FileNameTable.FolderId = FolderTable.Id "
                              "AND IndexTable.NamespaceId = NamespaceTable.Id "
                              "AND IndexTable.Name = ?")))
            return;
        query.addBindValue(keyword);
        if (!query.exec())
            return;
        while (query.next()) {
            QString title = query.value(0).toString();
            const QString fileName = query.value(3).toString();
            if (title.isEmpty())
                title = keyword + QLatin1String(" : ") + fileName;
            result.insert(title,
                makeHelpUrl(query.value(1).toString(), query.value(2).toString(), fileName,
                    query.value(4).toString()));
        }
    });
    return result;
}

QStringList HelpManager::findKeywords(const QString &key, int maxHits) const
{
    if (d->awaitingSetup)
        return QStringList();

    const QString name = QLatin1String("HelpManager::findKeywords");
    HelpDbConnectionCleaner cleaner(name);
    QSet<QString> startingWithKey;
    QSet<QString> containingKey;
    {
        QSqlDatabase db = addReadOnlyConnection(name);
        if (!db.isValid())
            return QStringList();

        // An engine of this call's own, so that the search touches nothing of the manager's
        // engine; it goes before the connection does.
        std::unique_ptr<QHelpEngineCore> engine(new QHelpEngineCore(collectionFilePath()));
        prepareEngine(engine.get());

        const QString pattern = containsPattern(key);
        forEachDocumentation(db, engine.get(), [&](QSqlQuery &query) {
            if (!query.prepare(QLatin1String("SELECT DISTINCT Name FROM IndexTable "
                                             "WHERE Name LIKE ? ESCAPE '\\' LIMIT ?")))
                return;
            query.addBindValue(pattern);
            query.addBindValue(maxHits);
            if (!query.exec())
                return;
            while (query.next()) {
                const QString keyword = query.value(0).toString();
                if (keyword.isEmpty())
                    continue;
                if (keyword.startsWith(key, Qt::CaseInsensitive))
                    startingWithKey.insert(keyword);
                else
                    containingKey.insert(keyword);
            }
        });
    }

    QStringList first = startingWithKey.values();
    std::sort(first.begin(), first.end());
    QStringList second = containingKey.values();
    std::sort(second.begin(), second.end());
    return first + second;
}

QUrl HelpManager::findFile(const QUrl &url) const
{
    if (d->awaitingSetup)
        return QUrl();
    return d->engine->findFile(url);
}

QByteArray HelpManager::fileData(const QUrl &url) const
{
    if (d->awaitingSetup)
        return QByteArray();
    return d->engine->fileData(url);
}

QStringList HelpManager::registeredNamespaces() const
{
    if (d->awaitingSetup)
        return QStringList();
    return d->engine->registeredDocumentations();
}

QString HelpManager::namespaceFromFile(const QString &file) const
{
    if (d->awaitingSetup)
        return QString();
    return QHelpEngineCore::namespaceName(file);
}

QString HelpManager::fileFromNamespace(const QString &nameSpace) const
{
    if (d->awaitingSetup)
        return QString();
    return d->engine->documentationFileName(nameSpace);
}

void HelpManager::setupHelpManager()
{
    if (!d->awaitingSetup)
        return;
    d->awaitingSetup = false;

    d->engine = new QHelpEngineCore(collectionFilePath(), this);
    prepareEngine(d->engine);

    verifyDocumenation();
    if (!d->queuedNamespaces.isEmpty()) {
        unregisterDocumentation(d->queuedNamespaces);
        d->queuedNamespaces.clear();
    }

    d->queuedFiles += d->installedDocumentationFiles();
    if (!d->queuedFiles.isEmpty()) {
        registerDocumentation(d->queuedFiles);
        d->queuedFiles.clear();
    }

    for (auto it = d->queuedCustomValues.cbegin(); it != d->queuedCustomValues.cend(); ++it)
        setCustomValue(it.key(), it.value());

    emit setupFinished();
}

void HelpManager::verifyDocumenation()
{
    const QStringList nameSpaces = d->engine->registeredDocumentations();
    for (const QString &nameSpace : nameSpaces) {
        if (!QFileInfo::exists(d->engine->documentationFileName(nameSpace)))
            d->queuedNamespaces.append(nameSpace);
    }
}

void HelpManager::handleHelpRequest(const QString &url)
{
    emit helpRequested(QUrl(url));
}

} // namespace Core
