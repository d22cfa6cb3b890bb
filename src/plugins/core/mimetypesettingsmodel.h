#pragma once

#include "mimetype.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace Core {
namespace Internal {

// The registered MIME types with the editor that would open each, as copies that the
// "MIME Types" page edits before it writes them back to the database.
class MimeTypeSettingsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit MimeTypeSettingsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void load();

    // Removes from candidates the patterns that other types use, telling the user.
    void validatePatterns(QStringList *candidates, const MimeType &type) const;
    void updateKnownPatterns(const QStringList &oldPatterns, const QStringList &newPatterns);

    QList<MimeType> m_mimeTypes;
    QSet<QString> m_knownPatterns;
    QHash<QString, QString> m_handlers;
};

} // namespace Internal
} // namespace Core
