/*
 * Serves a two-column table of MIME types and the names of the editors that open them. load()
 * copies the types from the database, sorts them by name and rebuilds the set of glob patterns in
 * use. Pattern edits then take two steps: validatePatterns() strips candidates known from other
 * types, and updateKnownPatterns() brings the set in line with the accepted list, so that later
 * checks do not judge by outdated patterns.
 */
#include "mimetypesettingsmodel.h"

#include "editormanager/editormanager.h"
#include "icore.h"
#include "ieditorfactory.h"
#include "iexternaleditor.h"
#include "mimedatabase.h"

#include <QMessageBox>

#include <algorithm>

namespace Core {
namespace Internal {

static void sortMimeTypesByType(QList<MimeType> *types)
{
    // Stable, so types whose names differ only in case keep the order the database gave them.
    std::stable_sort(types->begin(), types->end(), [](const MimeType &a, const MimeType &b) {
        return a.type().compare(b.type(), Qt::CaseInsensitive) < 0;
    });
}

MimeTypeSettingsModel::MimeTypeSettingsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int MimeTypeSettingsModel::rowCount(const QModelIndex &parent) const
{
    // A table: the items have no children.
    if (parent.isValid())
        return 0;
    return m_mimeTypes.size();
}

int MimeTypeSettingsModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return 2;
}

QVariant MimeTypeSettingsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_mimeTypes.size())
        return QVariant();
    if (role == Qt::DisplayRole) {
        const QString type = m_mimeTypes.at(index.row()).type();
        if (index.column() == 0)
            return type;
        return m_handlers.value(type);
    }
    if (role == Qt::TextAlignmentRole && index.column() == 1)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    return QVariant();
}

QVariant MimeTypeSettingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    return section == 0 ? tr("MIME Type") : tr("Handler");
}

void MimeTypeSettingsModel::load()
{
    const MimeDatabase *db = ICore::mimeDatabase();
    // The list is replaced and sorted as a whole, so the change sits between beginResetModel() and
    // endResetModel(); views would otherwise keep indexes to rows that now hold other types.
    beginResetModel();
    m_mimeTypes = db->mimeTypes();
    sortMimeTypesByType(&m_mimeTypes);
    const QStringList patterns = MimeDatabase::fromGlobPatterns(db->globPatterns());
    m_knownPatterns = QSet<QString>(patterns.begin(), patterns.end());
    for (const MimeType &type : qAsConst(m_mimeTypes)) {
        QString name;
        // Editor factories win over external editors, and only the first match is named.
        const QList<IEditorFactory *> factories = EditorManager::editorFactories(type, true);
        if (!factories.isEmpty()) {
            name = factories.first()->displayName();
        } else {
            const QList<IExternalEditor *> editors = EditorManager::externalEditors(type, true);
            name = editors.isEmpty() ? tr("Undefined") : editors.first()->displayName();
        }
        m_handlers.insert(type.type(), name);
    }
    endResetModel();
}

void MimeTypeSettingsModel::validatePatterns(QStringList *candidates, const MimeType &type) const
{
    // A type may keep its own patterns although the known set holds them too. With own pattern
    // *.txt and *.cpp known from another type, the candidates *.txt, *.cpp and *.new come out as
    // *.txt and *.new.
    const QStringList own = MimeDatabase::fromGlobPatterns(type.globPatterns());
    const QSet<QString> ownSet(own.begin(), own.end());
    QStringList conflicts;
    for (auto it = candidates->begin(); it != candidates->end();) {
        if (!ownSet.contains(*it) && m_knownPatterns.contains(*it)) {
            conflicts.append(*it);
            // erase() returns the next element, so only the other branch advances.
            it = candidates->erase(it);
        } else {
            ++it;
        }
    }
    if (conflicts.isEmpty())
        return;
    QMessageBox box;
    box.setWindowTitle(tr("Invalid MIME Type"));
    box.setText(tr("Conflicting pattern(s) will be discarded."));
    box.setInformativeText(tr("%n pattern(s) already in use.", nullptr, conflicts.size()));
    box.setDetailedText(conflicts.join(QLatin1Char('\n')));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void MimeTypeSettingsModel::updateKnownPatterns(
    const QStringList &oldPatterns, const QStringList &newPatterns)
{
    // Going from *.a, *.b to *.b, *.c drops *.a, leaves *.b and adds *.c; validatePatterns() then
    // lets another type claim *.a.
    const QSet<QString> oldSet(oldPatterns.begin(), oldPatterns.end());
    const QSet<QString> newSet(newPatterns.begin(), newPatterns.end());
    for (const QString &p : oldSet) {
        if (!newSet.contains(p))
            m_knownPatterns.remove(p);
    }
    for (const QString &p : newSet)
        m_knownPatterns.insert(p);
}

} // namespace Internal
} // namespace Core
