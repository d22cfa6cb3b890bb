#pragma once

#include "../core_global.h"
#include "../id.h"

#include <QAbstractItemModel>
#include <QIcon>

namespace Core {

class IDocument;
class IEditor;
class OpenEditorsModelPrivate;

// The open documents of the editor area, one row per document sorted by display name, and rows
// restored from a saved state that are not opened yet. Duplicates (second editors on one
// document) get no row; the model knows the original of each.
class CORE_EXPORT OpenEditorsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    struct CORE_EXPORT Entry
    {
        Entry() = default;
        IEditor *editor = nullptr;
        QString fileName() const;
        QString displayName() const;
        Id id() const;
        QString m_fileName;
        QString m_displayName;
        Id m_id;
    };

    explicit OpenEditorsModel(QObject *parent = nullptr);
    ~OpenEditorsModel() override;

    QModelIndex index(
        int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void addEditor(IEditor *editor, bool isDuplicate = false);
    void addRestoredEditor(const QString &fileName, const QString &displayName, const Id &id);
    void addEntry(const Entry &entry);

    void removeEditor(IEditor *editor);
    void removeEditor(const QModelIndex &index);
    void removeEditor(const QString &fileName);
    void removeEditor(int row);
    void removeAllRestoredEditors();

    QList<Entry> entries() const;
    QList<IEditor *> editors() const;
    // Bottom up.
    QList<Entry> restoredEditors() const;
    QModelIndex firstRestoredEditor() const;
    IEditor *editorAt(int row) const;
    int findEditor(IEditor *editor) const;
    int findFileName(const QString &fileName) const;
    // The editors (originals, in row order) whose document's name, normalised as
    // DocumentManager::fixFileName(name, KeepLinkNames) does, is fixedName.
    QList<IEditor *> editorsForFixedName(const QString &fixedName) const;
    // The row of the editor, for a duplicate the row of its original.
    QModelIndex indexOf(IEditor *editor) const;

    bool isDuplicate(IEditor *editor) const;
    QList<IEditor *> duplicatesFor(IEditor *editor) const;
    IEditor *originalForDuplicate(IEditor *duplicate) const;
    // The duplicate takes the original's place in its row; the original becomes a duplicate.
    void makeOriginal(IEditor *duplicate);

    QString displayNameForDocument(IDocument *document) const;
    void emitDataChanged(IEditor *editor);
    // The rows take up the file and display names that their editors and documents have now,
    // for a change that none of them reported: the rows of one document, or every row.
    void updateDocument(IDocument *document);
    void updateAllRows();

    QIcon lockedIcon() const;
    QIcon unlockedIcon() const;

private slots:
    void itemChanged();
    void documentChanged();

private:
    QMetaObject::Connection connectEditor(IEditor *editor);
    void disconnectEditor(IEditor *editor, const QMetaObject::Connection &connection);

    OpenEditorsModelPrivate *d;
};

} // namespace Core
