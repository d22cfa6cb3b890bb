#pragma once

#include "core_global.h"

#include <QByteArray>
#include <QHash>
#include <QMultiMap>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <climits>

namespace Core {

class HelpManagerPrivate;

// The core's one entry point for documentation: registers QtHelp files (".qch") in the help
// collection of the user resource directory and answers lookups on them. The help engine exists
// only after the core's delayed initialisation has called setupHelpManager(); until then
// registrations, unregistrations and custom values are queued, filter changes are dropped and
// every lookup answers with an empty result.
class CORE_EXPORT HelpManager : public QObject
{
    Q_OBJECT

public:
    // Filter name -> its attributes.
    typedef QHash<QString, QStringList> Filters;
    // Title -> link; one title may carry several links, the most recently inserted first.
    typedef QMultiMap<QString, QUrl> Links;

    explicit HelpManager(QObject *parent = nullptr);
    ~HelpManager() override;

    static HelpManager *instance();
    static QString collectionFilePath();

    void registerDocumentation(const QStringList &fileNames);
    void unregisterDocumentation(const QStringList &nameSpaces);

    void setCustomValue(const QString &key, const QVariant &value);
    QVariant customValue(const QString &key, const QVariant &value = QVariant()) const;

    void addUserDefinedFilter(const QString &filter, const QStringList &attr);
    void removeUserDefinedFilter(const QString &filter);
    Filters filters() const;
    Filters fixedFilters() const;
    Filters userDefinedFilters() const;

    Links linksForIdentifier(const QString &id) const;
    Links linksForKeyword(const QString &keyword) const;
    // Names of index entries containing key: those starting with it (in any letter case) first,
    // sorted, then the others. At most maxHits names come from each documentation file.
    QStringList findKeywords(const QString &key, int maxHits = INT_MAX) const;

    QUrl findFile(const QUrl &url) const;
    QByteArray fileData(const QUrl &url) const;

    QStringList registeredNamespaces() const;
    QString namespaceFromFile(const QString &file) const;
    QString fileFromNamespace(const QString &nameSpace) const;

    bool isSetUp() const;
    // Creates the help engine and applies what was queued; once only, later calls do nothing.
    void setupHelpManager();

signals:
    void setupFinished();
    void documentationChanged();
    void collectionFileChanged();
    void helpRequested(const QUrl &url);

public slots:
    void handleHelpRequest(const QString &url);

private:
    void verifyDocumenation();

    HelpManagerPrivate *d;
};

} // namespace Core
