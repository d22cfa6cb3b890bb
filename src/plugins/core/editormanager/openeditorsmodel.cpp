#include "openeditorsmodel.h"

#include "../idocument.h"
#include "ieditor.h"

#include <QDir>
#include <QFileInfo>

namespace Core {

class OpenEditorsModelPrivate
{
public:
    QIcon m_lockedIcon;
    QIcon m_unlockedIcon;
    QList<OpenEditorsModel::Entry *> m_editors;
    QList<IEditor *> m_duplicateEditors;
};

QString OpenEditorsModel::Entry::fileName() const
{
    if (editor)
        return editor->document() ? editor->document()->fileName() : QString();
    return m_fileName;
}

QString OpenEditorsModel::Entry::displayName() const
{
    return editor ? editor->displayName() : m_displayName;
}

Id OpenEditorsModel::Entry::id() const
{
    return editor ? editor->id() : m_id;
}

OpenEditorsModel::OpenEditorsModel(QObject *parent)
    : QAbstractItemModel(parent)
    , d(new OpenEditorsModelPrivate)
{
    qRegisterMetaType<Core::IEditor *>("Core::IEditor*");
    qRegisterMetaType<Core::Id>("Core::Id");
    d->m_lockedIcon = QIcon(QLatin1String(":/core/images/locked.png"));
    d->m_unlockedIcon = QIcon(QLatin1String(":/core/images/unlocked.png"));
}

OpenEditorsModel::~OpenEditorsModel()
{
    qDeleteAll(d->m_editors);
    delete d;
}

QModelIndex OpenEditorsModel::index(int row, int column, const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    if (column < 0 || column > 1 || row < 0 || row >= d->m_editors.size())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex OpenEditorsModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int OpenEditorsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : d->m_editors.size();
}

int OpenEditorsModel::columnCount(const QModelIndex &) const
{
    return 2;
}

QVariant OpenEditorsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= d->m_editors.size())
        return QVariant();
    if (index.column() == 1 && role < Qt::UserRole)
        return QVariant();
    const Entry *e = d->m_editors.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        QString name = e->displayName();
        if (e->editor && e->editor->document() && e->editor->document()->isModified())
            name += QLatin1Char('*');
        return name;
    }
    case Qt::DecorationRole: {
        bool readOnly;
        if (e->editor) {
            IDocument *document = e->editor->document();
            readOnly = document && !document->fileName().isEmpty() && document->isFileReadOnly();
        } else {
            readOnly = !QFileInfo(e->m_fileName).isWritable();
        }
        return readOnly ? d->m_lockedIcon : QIcon();
    }
    case Qt::ToolTipRole:
        return e->fileName().isEmpty() ? e->displayName() : QDir::toNativeSeparators(e->fileName());
    case Qt::UserRole:
        return QVariant::fromValue(e->editor);
    case Qt::UserRole + 1:
        return e->fileName();
    case Qt::UserRole + 2:
        return QVariant::fromValue(e->id());
    default:
        return QVariant();
    }
}

void OpenEditorsModel::addEditor(IEditor *editor, bool isDuplicate)
{
    if (!editor)
        return;
    if (isDuplicate) {
        d->m_duplicateEditors.append(editor);
        return;
    }
    Entry entry;
    entry.editor = editor;
    addEntry(entry);
}

void OpenEditorsModel::addRestoredEditor(
    const QString &fileName, const QString &displayName, const Id &id)
{
    Entry entry;
    entry.m_fileName = fileName;
    entry.m_displayName = displayName;
    entry.m_id = id;
    addEntry(entry);
}

void OpenEditorsModel::addEntry(const Entry &entry)
{
    const int previous = findFileName(entry.fileName());
    if (previous >= 0) {
        Entry *existing = d->m_editors.at(previous);
        // A restored row is being opened: it keeps its place.
        if (entry.editor && !existing->editor) {
            *existing = entry;
            connect(entry.editor, &IEditor::changed, this, &OpenEditorsModel::itemChanged);
        }
        return;
    }
    const QString displayName = entry.displayName();
    int row = 0;
    while (row < d->m_editors.size() && !(displayName < d->m_editors.at(row)->displayName()))
        ++row;
    beginInsertRows(QModelIndex(), row, row);
    d->m_editors.insert(row, new Entry(entry));
    if (entry.editor)
        connect(entry.editor, &IEditor::changed, this, &OpenEditorsModel::itemChanged);
    endInsertRows();
}

void OpenEditorsModel::removeEditor(IEditor *editor)
{
    d->m_duplicateEditors.removeAll(editor);
    removeEditor(findEditor(editor));
}

void OpenEditorsModel::removeEditor(const QModelIndex &index)
{
    if (index.isValid())
        removeEditor(index.row());
}

void OpenEditorsModel::removeEditor(const QString &fileName)
{
    removeEditor(findFileName(fileName));
}

void OpenEditorsModel::removeEditor(int row)
{
    if (row < 0 || row >= d->m_editors.size())
        return;
    IEditor *editor = d->m_editors.at(row)->editor;
    beginRemoveRows(QModelIndex(), row, row);
    delete d->m_editors.takeAt(row);
    endRemoveRows();
    if (editor)
        disconnect(editor, &IEditor::changed, this, &OpenEditorsModel::itemChanged);
}

void OpenEditorsModel::removeAllRestoredEditors()
{
    for (int row = d->m_editors.size() - 1; row >= 0; --row) {
        if (!d->m_editors.at(row)->editor)
            removeEditor(row);
    }
}

QList<OpenEditorsModel::Entry> OpenEditorsModel::entries() const
{
    QList<Entry> result;
    for (const Entry *entry : qAsConst(d->m_editors))
        result.append(*entry);
    return result;
}

QList<IEditor *> OpenEditorsModel::editors() const
{
    QList<IEditor *> result;
    for (const Entry *entry : qAsConst(d->m_editors)) {
        if (entry->editor)
            result.append(entry->editor);
    }
    return result;
}

QList<OpenEditorsModel::Entry> OpenEditorsModel::restoredEditors() const
{
    QList<Entry> result;
    for (int row = d->m_editors.size() - 1; row >= 0; --row) {
        if (!d->m_editors.at(row)->editor)
            result.append(*d->m_editors.at(row));
    }
    return result;
}

QModelIndex OpenEditorsModel::firstRestoredEditor() const
{
    for (int row = 0; row < d->m_editors.size(); ++row) {
        if (!d->m_editors.at(row)->editor)
            return createIndex(row, 0);
    }
    return QModelIndex();
}

IEditor *OpenEditorsModel::editorAt(int row) const
{
    if (row < 0 || row >= d->m_editors.size())
        return nullptr;
    return d->m_editors.at(row)->editor;
}

int OpenEditorsModel::findEditor(IEditor *editor) const
{
    if (!editor)
        return -1;
    for (int row = 0; row < d->m_editors.size(); ++row) {
        if (d->m_editors.at(row)->editor == editor)
            return row;
    }
    return -1;
}

int OpenEditorsModel::findFileName(const QString &fileName) const
{
    if (fileName.isEmpty())
        return -1;
    for (int row = 0; row < d->m_editors.size(); ++row) {
        if (d->m_editors.at(row)->fileName() == fileName)
            return row;
    }
    return -1;
}

QModelIndex OpenEditorsModel::indexOf(IEditor *editor) const
{
    const int row = findEditor(originalForDuplicate(editor));
    return row < 0 ? QModelIndex() : createIndex(row, 0);
}

bool OpenEditorsModel::isDuplicate(IEditor *editor) const
{
    return editor && d->m_duplicateEditors.contains(editor);
}

QList<IEditor *> OpenEditorsModel::duplicatesFor(IEditor *editor) const
{
    QList<IEditor *> result;
    if (!editor)
        return result;
    IDocument *document = editor->document();
    for (IEditor *duplicate : qAsConst(d->m_duplicateEditors)) {
        if (duplicate->document() == document)
            result.append(duplicate);
    }
    return result;
}

IEditor *OpenEditorsModel::originalForDuplicate(IEditor *duplicate) const
{
    if (!duplicate)
        return nullptr;
    IDocument *document = duplicate->document();
    for (const Entry *entry : qAsConst(d->m_editors)) {
        if (entry->editor && entry->editor->document() == document)
            return entry->editor;
    }
    return nullptr;
}

void OpenEditorsModel::makeOriginal(IEditor *duplicate)
{
    IEditor *original = originalForDuplicate(duplicate);
    const int row = findEditor(original);
    if (!original || row < 0 || original == duplicate)
        return;
    d->m_editors.at(row)->editor = duplicate;
    d->m_duplicateEditors.removeOne(duplicate);
    d->m_duplicateEditors.append(original);
    disconnect(original, &IEditor::changed, this, &OpenEditorsModel::itemChanged);
    connect(duplicate, &IEditor::changed, this, &OpenEditorsModel::itemChanged);
}

QString OpenEditorsModel::displayNameForDocument(IDocument *document) const
{
    for (const Entry *entry : qAsConst(d->m_editors)) {
        if (entry->editor && entry->editor->document() == document)
            return entry->editor->displayName();
    }
    return QString();
}

void OpenEditorsModel::emitDataChanged(IEditor *editor)
{
    const int row = findEditor(editor);
    if (row < 0)
        return;
    const QModelIndex mi = createIndex(row, 0);
    emit dataChanged(mi, mi);
}

QIcon OpenEditorsModel::lockedIcon() const
{
    return d->m_lockedIcon;
}

QIcon OpenEditorsModel::unlockedIcon() const
{
    return d->m_unlockedIcon;
}

void OpenEditorsModel::itemChanged()
{
    emitDataChanged(qobject_cast<IEditor *>(sender()));
}

} // namespace Core
