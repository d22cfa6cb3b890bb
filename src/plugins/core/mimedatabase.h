#pragma once

#include "core_global.h"
#include "mimeglobpattern.h"
#include "mimetype.h"

#include <QList>
#include <QSharedPointer>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QByteArray;
class QFileInfo;
class QIODevice;
class QMutex;
class QTextStream;
QT_END_NAMESPACE

namespace Core {

class IMagicMatcher;
class MimeDatabasePrivate;

// The registry of MIME types and the detection of a file's or a buffer's type. Every public
// operation that touches the registry holds one (non-recursive) mutex for its whole run, so the
// database may be used from several threads.
class CORE_EXPORT MimeDatabase
{
    Q_DISABLE_COPY(MimeDatabase)

public:
    using IMagicMatcherSharedPointer = QSharedPointer<IMagicMatcher>;
    using IMagicMatcherList = QList<IMagicMatcherSharedPointer>;

    MimeDatabase();
    ~MimeDatabase();

    bool addMimeTypes(const QString &fileName, QString *errorMessage);
    bool addMimeTypes(QIODevice *device, QString *errorMessage);
    bool addMimeType(const MimeType &mimeType);

    MimeType findByType(const QString &typeOrAlias) const;
    MimeType findByFile(const QFileInfo &fileInfo) const;
    // Detection by the name alone (the globs); the file is not looked at.
    MimeType findByName(const QString &fileName) const;
    // For callers that already make sure no other thread uses the database.
    MimeType findByFileUnlocked(const QFileInfo &fileInfo) const;
    MimeType findByData(const QByteArray &data) const;

    QString preferredSuffixByType(const QString &type) const;
    QString preferredSuffixByFile(const QFileInfo &fileInfo) const;
    bool setPreferredSuffix(const QString &typeOrAlias, const QString &suffix);

    void setGlobPatterns(const QString &typeOrAlias, const QList<MimeGlobPattern> &globPatterns);
    void setMagicMatchers(const QString &typeOrAlias, const IMagicMatcherList &matchers);

    QList<MimeType> mimeTypes() const;
    IMagicMatcherList magicMatchers() const;
    QList<MimeGlobPattern> globPatterns() const;
    QStringList suffixes() const;
    QStringList filterStrings() const;
    QString allFiltersString(QString *allFilesFilter = nullptr) const;

    // Globs from the texts of the "MIME Types" options page and the user-modified types file;
    // they ignore case like the globs of definitions.
    static QList<MimeGlobPattern> toGlobPatterns(const QStringList &patterns, int weight = 100);
    static QStringList fromGlobPatterns(const QList<MimeGlobPattern> &globPatterns);

    // The user's overrides of globs and magic rules, in "modifiedmimetypes.xml".
    void syncUserModifiedMimeTypes();
    void clearUserModifiedMimeTypes();
    static QList<MimeType> readUserModifiedMimeTypes();
    // Writes the given types and keeps the other stored ones. False with the reason in
    // errorMessage when the file cannot be written. An existing file that cannot be read is
    // kept as "modifiedmimetypes.xml.bak" instead of being replaced by what could be read of
    // it; errorMessage then says so although the write succeeded.
    static bool writeUserModifiedMimeTypes(const QList<MimeType> &mimeTypes,
                                           QString *errorMessage = nullptr);
    // The directory of the user-modified types file, ending in "/mimetypes/".
    static QString userModifiedMimeTypesDirectory();

    void dump(QTextStream &str) const;

private:
    MimeDatabasePrivate *d;
    QMutex *m_mutex;
};

} // namespace Core
