#include "openeditorsmodel.h"

#include "../documentmanager.h"
#include "../idocument.h"
#include "ieditor.h"

#include <utils/hostosinfo.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace Core {

namespace {

// How a document is followed: by one of the rows that show it, from the first on, until no
// row shows it any more.
struct DocumentFollow
{
    QMetaObject::Connection changed;
    QMetaObject::Connection renamed;
};

// A row and what the indexes below know of it. Rows keep increasing order numbers, so the row
// of a node is found by a binary search; the names it is indexed under are those it had when
// it was last indexed, and a change of its document or editor indexes it again.
struct Node
{
    // What a search for a row reads first, together: the order number, and the display name
    // as of the last look, with its size and first characters in place: enough for the names
    // of one module's files, which share long starts, to be told apart without reaching the
    // string itself. A new row finds its place by these, and they are brought up to date
    // whenever the row's editor or document reports a change.
    qint64 order = 0;
    int prefixSize = 0;
    int displayNameSize = 0;
    QChar prefix[48];
    QString displayName;
    OpenEditorsModel::Entry entry;
    QString indexedName;
    // The normalised form of indexedName, worked out when a lookup first needs it.
    QString fixedName;
    bool hasFixedName = false;
    // Waits for a lookup by normalised name to be given its base key or be counted among the
    // other names.
    bool waitsForBaseKey = false;
    bool hasBaseKey = false;
    bool hasOtherName = false;
    bool hasIndexedEditor = false;
    uint baseKey = 0;
    IDocument *indexedDocument = nullptr;
    // The nodes are the entries of the indexes below: each chains the nodes of a bucket through
    // one of these links and keeps their hashes here, so that indexing a node allocates nothing.
    uint nameHash = 0;
    uint editorHash = 0;
    uint documentHash = 0;
    Node *nextWithName = nullptr;
    Node *nextWithBaseKey = nullptr;
    Node *nextWithEditor = nullptr;
    Node *nextWithDocument = nullptr;
    Node *previousWaiting = nullptr;
    Node *nextWaiting = nullptr;
    // Disconnecting through the connection itself spares Qt the search for it.
    QMetaObject::Connection editorConnection;
    bool followsDocument = false;
    DocumentFollow follow;
};

void setDisplayName(Node *node, const QString &name)
{
    node->displayName = name;
    node->displayNameSize = name.size();
    node->prefixSize = std::min(name.size(), int(std::size(node->prefix)));
    std::copy(name.constData(), name.constData() + node->prefixSize, node->prefix);
}

// How many characters name and the node's display name have in common at their start, given
// that the first `known` of them are the same. The characters kept in the node are read where
// they suffice; past them, those of its string.
int commonStart(const QString &name, const Node *node, int known)
{
    const QChar *chars = name.constData();
    const int size = std::min(name.size(), node->displayNameSize);
    int i = known;
    const int inNode = std::min(size, node->prefixSize);
    while (i < inNode && chars[i] == node->prefix[i])
        ++i;
    if (i < inNode)
        return i;
    const QChar *other = node->displayName.constData();
    while (i < size && chars[i] == other[i])
        ++i;
    return i;
}

// name < node->displayName, when they have their first `common` characters in common and no
// more, as QString's comparison of code units tells it.
bool sortsBefore(const QString &name, const Node *node, int common)
{
    if (common == name.size())
        return name.size() < node->displayNameSize;
    if (common == node->displayNameSize)
        return false;
    const QChar c = common < node->prefixSize ? node->prefix[common]
                                              : node->displayName.at(common);
    return name.at(common).unicode() < c.unicode();
}

// A string hashes several times faster with a seed than without.
template <typename Key> uint hashOf(const Key &key)
{
    return qHash(key, 0x9e3779b9u);
}

using Link = Node *Node::*;

// A hash table of nodes, chained through one link of theirs. A bucket holds the nodes of
// every key with its hash; lookups test the key.
class NodeIndex
{
public:
    NodeIndex(Link next, uint Node::*hash)
        : m_next(next)
        , m_hash(hash)
    {
    }

    void insert(Node *node, uint hash)
    {
        if (m_size >= int(m_buckets.size()))
            rehash(m_buckets.empty() ? 64 : 2 * m_buckets.size());
        node->*m_hash = hash;
        Node *&first = m_buckets[slot(hash, m_buckets.size())];
        node->*m_next = first;
        first = node;
        ++m_size;
    }

    void remove(Node *node)
    {
        for (Node **n = &m_buckets[slot(node->*m_hash, m_buckets.size())]; *n;
             n = &((*n)->*m_next)) {
            if (*n == node) {
                *n = node->*m_next;
                node->*m_next = nullptr;
                --m_size;
                return;
            }
        }
    }

    // The first node of the bucket of hash, or null.
    Node *bucket(uint hash) const
    {
        return m_buckets.empty() ? nullptr : m_buckets[slot(hash, m_buckets.size())];
    }
    Link next() const { return m_next; }

private:
    // The bucket of a hash among a power of two. The hash of a pointer keeps the pointer's low
    // bits, which alignment makes the same for all, so every bit is mixed into those that choose.
    static size_t slot(uint hash, size_t size)
    {
        hash ^= hash >> 16;
        hash *= 0x45d9f3bu;
        hash ^= hash >> 16;
        return hash & (size - 1);
    }

    void rehash(size_t size)
    {
        std::vector<Node *> buckets(size, nullptr);
        for (Node *first : m_buckets) {
            for (Node *n = first; n;) {
                Node *following = n->*m_next;
                Node *&first = buckets[slot(n->*m_hash, size)];
                n->*m_next = first;
                first = n;
                n = following;
            }
        }
        m_buckets.swap(buckets);
    }

    Link m_next;
    uint Node::*m_hash;
    std::vector<Node *> m_buckets;
    int m_size = 0;
};

// The rows in order. A row added or removed moves the rows on its shorter side; a list does
// that only while it has room at both ends, which one that only grows does not have.
class RowList
{
public:
    using const_iterator = Node *const *;

    int size() const { return int(m_end - m_begin); }
    bool isEmpty() const { return m_end == m_begin; }
    Node *at(int row) const { return m_slots[m_begin + size_t(row)]; }
    const_iterator begin() const { return m_slots.data() + m_begin; }
    const_iterator end() const { return m_slots.data() + m_end; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void insert(int row, Node *node)
    {
        const size_t before = size_t(row);
        const size_t after = m_end - m_begin - before;
        const bool roomBefore = m_begin > 0;
        const bool roomAfter = m_end < m_slots.size();
        if (!roomBefore && !roomAfter) {
            spreadOut(before, node);
            return;
        }
        Node **first = m_slots.data() + m_begin;
        if (roomBefore && (before <= after || !roomAfter)) {
            std::memmove(first - 1, first, before * sizeof(Node *));
            --m_begin;
            first[before - 1] = node;
        } else {
            std::memmove(first + before + 1, first + before, after * sizeof(Node *));
            ++m_end;
            first[before] = node;
        }
    }

    void removeAt(int row)
    {
        const size_t before = size_t(row);
        const size_t after = m_end - m_begin - before - 1;
        Node **first = m_slots.data() + m_begin;
        if (before < after) {
            std::memmove(first + 1, first, before * sizeof(Node *));
            ++m_begin;
        } else {
            std::memmove(first + before, first + before + 1, after * sizeof(Node *));
            --m_end;
        }
    }

private:
    // Moves the rows into twice the room, as much free on either side, with node at row.
    void spreadOut(size_t row, Node *node)
    {
        const size_t count = m_end - m_begin + 1;
        std::vector<Node *> room(std::max<size_t>(16, 2 * count), nullptr);
        const size_t begin = (room.size() - count) / 2;
        Node *const *old = m_slots.data() + m_begin;
        std::copy(old, old + row, room.data() + begin);
        room[begin + row] = node;
        std::copy(old + row, old + count - 1, room.data() + begin + row + 1);
        m_slots.swap(room);
        m_begin = begin;
        m_end = begin + count;
    }

    std::vector<Node *> m_slots;
    size_t m_begin = 0;
    size_t m_end = 0;
};

// A leading slash is absolute everywhere but on Windows, and that is the usual case, told
// without a QFileInfo.
bool isAbsoluteName(const QString &name)
{
#ifndef Q_OS_WIN
    if (name.startsWith(QLatin1Char('/')))
        return true;
#endif
    return QFileInfo(name).isAbsolute();
}

// A key for the last part of a name, taken as a normalised name takes it: the part after the
// last separator, in lower case where the file system ignores case. Normalising an absolute
// name keeps that part unless it is empty, "." or ".."; those names have no key.
bool baseKeyOf(const QString &name, uint *key)
{
    const QChar *begin = name.constData();
    const QChar *end = begin + name.size();
    const QChar *base = end;
    while (base != begin && base[-1] != QLatin1Char('/') && base[-1] != QLatin1Char('\\'))
        --base;
    const QStringView part(base, end - base);
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
        return false;
    if (Utils::HostOsInfo::fileNameCaseSensitivity() == Qt::CaseInsensitive)
        *key = hashOf(part.toString().toLower());
    else
        *key = hashOf(part);
    return true;
}

} // namespace

class OpenEditorsModelPrivate
{
public:
    int rowOf(const Node *node) const
    {
        const auto it = std::lower_bound(m_editors.cbegin(), m_editors.cend(), node->order,
            [](const Node *n, qint64 order) { return n->order < order; });
        if (it == m_editors.cend() || *it != node)
            return -1;
        return int(it - m_editors.cbegin());
    }

    // The first in row order of the nodes of the bucket that pass the test, or null.
    template <typename Test>
    static Node *firstInRowOrder(const NodeIndex &index, uint hash, Test test)
    {
        Node *first = nullptr;
        for (Node *n = index.bucket(hash); n; n = n->*index.next()) {
            if ((!first || n->order < first->order) && test(n))
                first = n;
        }
        return first;
    }

    // The nodes of the bucket that pass the test, taken before reindexing changes the bucket.
    template <typename Test>
    static QVarLengthArray<Node *, 4> nodesOf(const NodeIndex &index, uint hash, Test test)
    {
        QVarLengthArray<Node *, 4> nodes;
        for (Node *n = index.bucket(hash); n; n = n->*index.next()) {
            if (test(n))
                nodes.append(n);
        }
        return nodes;
    }

    static auto showing(IDocument *document)
    {
        return [document](
                   const Node *n) { return n->hasIndexedEditor && n->indexedDocument == document; };
    }
    static auto holding(IEditor *editor)
    {
        return [editor](const Node *n) { return n->hasIndexedEditor && n->entry.editor == editor; };
    }

    Node *firstOfEditor(IEditor *editor) const
    {
        return firstInRowOrder(m_byEditor, hashOf(editor), holding(editor));
    }

    void unindex(Node *node)
    {
        if (!node->indexedName.isEmpty())
            m_byName.remove(node);
        if (node->waitsForBaseKey)
            stopWaiting(node);
        if (node->hasBaseKey)
            m_byBaseKey.remove(node);
        if (node->hasOtherName)
            m_otherNames.removeOne(node);
        if (node->hasIndexedEditor) {
            m_byEditor.remove(node);
            m_byDocument.remove(node);
        }
        node->indexedName.clear();
        node->fixedName.clear();
        node->hasFixedName = false;
        node->hasBaseKey = false;
        node->hasOtherName = false;
        node->hasIndexedEditor = false;
        node->indexedDocument = nullptr;
    }

    void index(Node *node) { index(node, node->entry.fileName(), node->entry.displayName()); }

    // Indexes the node under the names its entry has now.
    void index(Node *node, const QString &fileName, const QString &displayName)
    {
        setDisplayName(node, displayName);
        node->indexedName = fileName;
        if (!node->indexedName.isEmpty())
            m_byName.insert(node, hashOf(node->indexedName));
        IEditor *editor = node->entry.editor;
        if (!editor)
            return;
        node->hasIndexedEditor = true;
        m_byEditor.insert(node, hashOf(editor));
        // An editor without a document is listed under null, as it compares equal to it.
        node->indexedDocument = editor->document();
        m_byDocument.insert(node, hashOf(node->indexedDocument));
        if (!node->indexedDocument)
            return;
        // Only lookups by normalised name need the base key: the first of them works it out.
        node->waitsForBaseKey = true;
        node->nextWaiting = m_waiting;
        if (m_waiting)
            m_waiting->previousWaiting = node;
        m_waiting = node;
    }

    void stopWaiting(Node *node)
    {
        if (node->previousWaiting)
            node->previousWaiting->nextWaiting = node->nextWaiting;
        else
            m_waiting = node->nextWaiting;
        if (node->nextWaiting)
            node->nextWaiting->previousWaiting = node->previousWaiting;
        node->previousWaiting = nullptr;
        node->nextWaiting = nullptr;
        node->waitsForBaseKey = false;
    }

    void indexBaseKeys()
    {
        while (Node *node = m_waiting) {
            stopWaiting(node);
            // Only an absolute name normalises the same whatever the working directory.
            if (isAbsoluteName(node->indexedName) && baseKeyOf(node->indexedName, &node->baseKey)) {
                node->hasBaseKey = true;
                m_byBaseKey.insert(node, node->baseKey);
            } else {
                node->hasOtherName = true;
                m_otherNames.append(node);
            }
        }
    }

    static const QString &fixedNameOf(Node *node)
    {
        if (!node->hasFixedName) {
            node->fixedName
                = DocumentManager::fixFileName(node->indexedName, DocumentManager::KeepLinkNames);
            node->hasFixedName = true;
        }
        return node->fixedName;
    }

    // The first row that shows the document, in row order; null when none does.
    Node *firstShowing(IDocument *document) const
    {
        return firstInRowOrder(m_byDocument, hashOf(document), showing(document));
    }

    // The same, and whether any row that shows it follows it already.
    Node *firstShowing(IDocument *document, bool *followed) const
    {
        *followed = false;
        Node *first = nullptr;
        const auto shows = showing(document);
        for (Node *n = m_byDocument.bucket(hashOf(document)); n; n = n->nextWithDocument) {
            if (!shows(n))
                continue;
            *followed = *followed || n->followsDocument;
            if (!first || n->order < first->order)
                first = n;
        }
        return first;
    }

    // Takes the following of its document from a row that is about to stop showing it.
    static DocumentFollow takeFollow(Node *node)
    {
        node->followsDocument = false;
        return std::move(node->follow);
    }

    // A row has stopped showing the document: another row that still shows it takes on the
    // following, or it ends.
    void handOnFollow(DocumentFollow &&follow, IDocument *document)
    {
        if (Node *other = firstShowing(document)) {
            other->follow = std::move(follow);
            other->followsDocument = true;
            return;
        }
        QObject::disconnect(follow.changed);
        QObject::disconnect(follow.renamed);
    }

    void reindexIfRenamed(Node *node)
    {
        IDocument *document = node->entry.editor ? node->entry.editor->document() : nullptr;
        if (node->indexedName == node->entry.fileName() && node->indexedDocument == document)
            return;
        IDocument *previous = node->indexedDocument;
        const bool handsOn = node->followsDocument && previous != document;
        DocumentFollow follow = handsOn ? takeFollow(node) : DocumentFollow();
        unindex(node);
        index(node);
        if (handsOn)
            handOnFollow(std::move(follow), previous);
    }

    // The rows of the bucket that pass the test take up their editor's and document's change:
    // they are indexed again under a new name and their display name is looked at.
    template <typename Test> void refresh(const NodeIndex &index, uint hash, Test test)
    {
        for (Node *n : nodesOf(index, hash, test)) {
            reindexIfRenamed(n);
            checkOrderAround(rowOf(n));
        }
    }

    // Whether the display names around the row are still in order; once they are not, new
    // rows go where the walk from the top puts them, as they always did.
    void checkOrderAround(int row)
    {
        if (row < 0)
            return;
        Node *node = m_editors.at(row);
        setDisplayName(node, node->entry.displayName());
        if (!m_namesSorted)
            return;
        if (row > 0 && node->displayName < m_editors.at(row - 1)->displayName)
            m_namesSorted = false;
        else if (row + 1 < m_editors.size()
            && m_editors.at(row + 1)->displayName < node->displayName)
            m_namesSorted = false;
    }

    // The row a new entry of that display name goes to: after every row whose name is not
    // greater, counted from the top.
    int insertionRow(const QString &displayName)
    {
        if (m_namesSorted) {
            // The first row whose name is greater. Every row between two others starts with
            // what those two have in common, and so does the new name while it sorts between
            // them: that part is not compared again.
            int low = 0;
            int high = m_editors.size();
            int commonWithLow = 0; // with the row before low, where there is one
            int commonWithHigh = 0; // with the row at high, where there is one
            while (low < high) {
                const int middle = low + (high - low) / 2;
                const Node *node = m_editors.at(middle);
                const int common = commonStart(
                    displayName, node, std::min(commonWithLow, commonWithHigh));
                if (sortsBefore(displayName, node, common)) {
                    high = middle;
                    commonWithHigh = common;
                } else {
                    low = middle + 1;
                    commonWithLow = common;
                }
            }
            return low;
        }
        // Out of order: walk from the top with the names as they are now, which also tells
        // whether they are in order again.
        for (Node *n : qAsConst(m_editors))
            setDisplayName(n, n->entry.displayName());
        int row = 0;
        while (row < m_editors.size() && !(displayName < m_editors.at(row)->displayName))
            ++row;
        bool sorted = true;
        for (int i = 1; i < m_editors.size() && sorted; ++i)
            sorted = !(m_editors.at(i)->displayName < m_editors.at(i - 1)->displayName);
        m_namesSorted = sorted;
        return row;
    }

    // An order number between those of the rows around row (where a new node goes).
    qint64 orderFor(int row)
    {
        static const qint64 gap = qint64(1) << 20;
        const qint64 before = row > 0 ? m_editors.at(row - 1)->order : 0;
        if (row >= m_editors.size())
            return before + gap;
        const qint64 after = m_editors.at(row)->order;
        if (after - before >= 2)
            return before + (after - before) / 2;
        // No room left between the two: spread all rows out again.
        qint64 next = gap;
        for (Node *n : qAsConst(m_editors)) {
            n->order = next;
            next += gap;
        }
        return orderFor(row);
    }

    QIcon m_lockedIcon;
    QIcon m_unlockedIcon;
    RowList m_editors;
    QList<IEditor *> m_duplicateEditors;
    NodeIndex m_byName { &Node::nextWithName, &Node::nameHash };
    // Names that may normalise to a given one are found by the key of their last part, and
    // normalised only then, once; other names (relative, or ending in a dot) are normalised
    // on each lookup.
    NodeIndex m_byBaseKey { &Node::nextWithBaseKey, &Node::baseKey };
    QVector<Node *> m_otherNames;
    // The rows indexed since the last lookup by normalised name, newest first.
    Node *m_waiting = nullptr;
    NodeIndex m_byEditor { &Node::nextWithEditor, &Node::editorHash };
    NodeIndex m_byDocument { &Node::nextWithDocument, &Node::documentHash };
    bool m_namesSorted = true;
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
    const Entry *e = &d->m_editors.at(index.row())->entry;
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

QMetaObject::Connection OpenEditorsModel::connectEditor(IEditor *editor)
{
    QMetaObject::Connection connection
        = connect(editor, &IEditor::changed, this, &OpenEditorsModel::itemChanged);
    // A document is followed once, from the first row that shows it.
    IDocument *document = editor->document();
    if (!document)
        return connection;
    bool followed = false;
    Node *node = d->firstShowing(document, &followed);
    if (followed)
        return connection;
    node->follow.changed
        = connect(document, &IDocument::changed, this, &OpenEditorsModel::documentChanged);
    node->follow.renamed
        = connect(document, &IDocument::fileNameChanged, this, &OpenEditorsModel::documentChanged);
    node->followsDocument = true;
    return connection;
}

void OpenEditorsModel::disconnectEditor(IEditor *editor, const QMetaObject::Connection &connection)
{
    // A disconnection by signal and slot takes every connection of the editor, also that of
    // another row the editor still has (one without a file name, added twice).
    if (d->firstOfEditor(editor))
        disconnect(editor, &IEditor::changed, this, &OpenEditorsModel::itemChanged);
    else
        disconnect(connection);
}

void OpenEditorsModel::addEntry(const Entry &entry)
{
    const QString fileName = entry.fileName();
    const int previous = findFileName(fileName);
    if (previous >= 0) {
        Node *existing = d->m_editors.at(previous);
        // A restored row is being opened: it keeps its place.
        if (entry.editor && !existing->entry.editor) {
            d->unindex(existing);
            existing->entry = entry;
            d->index(existing);
            existing->editorConnection = connectEditor(entry.editor);
            d->checkOrderAround(previous);
        }
        return;
    }
    const QString displayName = entry.displayName();
    const int row = d->insertionRow(displayName);
    auto node = new Node;
    node->entry = entry;
    node->order = d->orderFor(row);
    beginInsertRows(QModelIndex(), row, row);
    d->m_editors.insert(row, node);
    d->index(node, fileName, displayName);
    if (entry.editor)
        node->editorConnection = connectEditor(entry.editor);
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
    Node *node = d->m_editors.at(row);
    IEditor *editor = node->entry.editor;
    IDocument *document = node->indexedDocument;
    const QMetaObject::Connection connection = std::move(node->editorConnection);
    const bool handsOn = node->followsDocument;
    DocumentFollow follow = handsOn ? OpenEditorsModelPrivate::takeFollow(node) : DocumentFollow();
    beginRemoveRows(QModelIndex(), row, row);
    d->unindex(node);
    d->m_editors.removeAt(row);
    delete node;
    endRemoveRows();
    if (d->m_editors.isEmpty())
        d->m_namesSorted = true;
    if (editor) {
        disconnectEditor(editor, connection);
        // Another row may still show an editor of the same document.
        if (handsOn)
            d->handOnFollow(std::move(follow), document);
    }
}

void OpenEditorsModel::removeAllRestoredEditors()
{
    for (int row = d->m_editors.size() - 1; row >= 0; --row) {
        if (!d->m_editors.at(row)->entry.editor)
            removeEditor(row);
    }
}

QList<OpenEditorsModel::Entry> OpenEditorsModel::entries() const
{
    QList<Entry> result;
    result.reserve(d->m_editors.size());
    for (const Node *node : qAsConst(d->m_editors))
        result.append(node->entry);
    return result;
}

QList<IEditor *> OpenEditorsModel::editors() const
{
    QList<IEditor *> result;
    result.reserve(d->m_editors.size());
    for (const Node *node : qAsConst(d->m_editors)) {
        if (node->entry.editor)
            result.append(node->entry.editor);
    }
    return result;
}

QList<OpenEditorsModel::Entry> OpenEditorsModel::restoredEditors() const
{
    QList<Entry> result;
    for (int row = d->m_editors.size() - 1; row >= 0; --row) {
        if (!d->m_editors.at(row)->entry.editor)
            result.append(d->m_editors.at(row)->entry);
    }
    return result;
}

QModelIndex OpenEditorsModel::firstRestoredEditor() const
{
    for (int row = 0; row < d->m_editors.size(); ++row) {
        if (!d->m_editors.at(row)->entry.editor)
            return createIndex(row, 0);
    }
    return QModelIndex();
}

IEditor *OpenEditorsModel::editorAt(int row) const
{
    if (row < 0 || row >= d->m_editors.size())
        return nullptr;
    return d->m_editors.at(row)->entry.editor;
}

int OpenEditorsModel::findEditor(IEditor *editor) const
{
    if (!editor)
        return -1;
    const Node *node = d->firstOfEditor(editor);
    return node ? d->rowOf(node) : -1;
}

int OpenEditorsModel::findFileName(const QString &fileName) const
{
    if (fileName.isEmpty())
        return -1;
    // A name is indexed as it was when its document last reported a change.
    const uint hash = hashOf(fileName);
    const Node *first = OpenEditorsModelPrivate::firstInRowOrder(
        d->m_byName, hash, [&fileName, hash](const Node *n) {
            return n->nameHash == hash && n->indexedName == fileName
                && n->entry.fileName() == fileName;
        });
    return first ? d->rowOf(first) : -1;
}

QList<IEditor *> OpenEditorsModel::editorsForFixedName(const QString &fixedName) const
{
    d->indexBaseKeys();
    QVector<Node *> found;
    uint key = 0;
    if (baseKeyOf(fixedName, &key)) {
        for (Node *n = d->m_byBaseKey.bucket(key); n; n = n->nextWithBaseKey) {
            if (n->baseKey == key && n->entry.editor && n->entry.fileName() == n->indexedName
                && d->fixedNameOf(n) == fixedName)
                found.append(n);
        }
    }
    for (Node *n : qAsConst(d->m_otherNames)) {
        if (n->entry.editor
            && DocumentManager::fixFileName(n->entry.fileName(), DocumentManager::KeepLinkNames)
                == fixedName)
            found.append(n);
    }
    std::sort(found.begin(), found.end(),
        [](const Node *a, const Node *b) { return a->order < b->order; });
    QList<IEditor *> result;
    for (const Node *n : qAsConst(found))
        result.append(n->entry.editor);
    return result;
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
    Node *first = d->firstShowing(duplicate->document());
    return first ? first->entry.editor : nullptr;
}

void OpenEditorsModel::makeOriginal(IEditor *duplicate)
{
    IEditor *original = originalForDuplicate(duplicate);
    const int row = findEditor(original);
    if (!original || row < 0 || original == duplicate)
        return;
    Node *node = d->m_editors.at(row);
    const QMetaObject::Connection connection = std::move(node->editorConnection);
    d->unindex(node);
    node->entry.editor = duplicate;
    d->index(node);
    d->m_duplicateEditors.removeOne(duplicate);
    d->m_duplicateEditors.append(original);
    disconnectEditor(original, connection);
    // The document is the same, and already followed.
    node->editorConnection
        = connect(duplicate, &IEditor::changed, this, &OpenEditorsModel::itemChanged);
}

QString OpenEditorsModel::displayNameForDocument(IDocument *document) const
{
    Node *first = d->firstShowing(document);
    return first ? first->entry.editor->displayName() : QString();
}

void OpenEditorsModel::emitDataChanged(IEditor *editor)
{
    const int row = findEditor(editor);
    if (row < 0)
        return;
    const QModelIndex mi = createIndex(row, 0);
    emit dataChanged(mi, mi);
}

void OpenEditorsModel::updateDocument(IDocument *document)
{
    if (!document)
        return;
    const auto shows = OpenEditorsModelPrivate::showing(document);
    for (Node *n : OpenEditorsModelPrivate::nodesOf(d->m_byDocument, hashOf(document), shows)) {
        d->reindexIfRenamed(n);
        const int row = d->rowOf(n);
        d->checkOrderAround(row);
        const QModelIndex mi = createIndex(row, 0);
        emit dataChanged(mi, mi);
    }
}

void OpenEditorsModel::updateAllRows()
{
    if (d->m_editors.isEmpty())
        return;
    for (int row = 0; row < d->m_editors.size(); ++row) {
        d->reindexIfRenamed(d->m_editors.at(row));
        d->checkOrderAround(row);
    }
    emit dataChanged(createIndex(0, 0), createIndex(d->m_editors.size() - 1, 0));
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
    auto editor = qobject_cast<IEditor *>(sender());
    d->refresh(d->m_byEditor, hashOf(editor), OpenEditorsModelPrivate::holding(editor));
    emitDataChanged(editor);
}

void OpenEditorsModel::documentChanged()
{
    // Not qobject_cast: a document reports changes while it is being destroyed, too.
    auto document = static_cast<IDocument *>(sender());
    d->refresh(d->m_byDocument, hashOf(document), OpenEditorsModelPrivate::showing(document));
}

} // namespace Core
