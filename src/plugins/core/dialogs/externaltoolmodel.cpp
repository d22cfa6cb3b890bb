/*
 * Serves a map from category name to tool list as a two-level tree for a view. An index carries
 * the tool's pointer in a tool row and null in a category row; toolForIndex() and
 * categoryForIndex() tell the levels apart by this, and most other methods build on them. Category
 * rows follow the sorted keys of the map, so adding or renaming a category first works out the row
 * where its name will sort. Drag and drop passes a tool as its category name and position.
 */
#include "externaltoolmodel.h"

#include "../externaltool.h"

#include <utils/hostosinfo.h>
#include <utils/qtcassert.h>

#include <QDataStream>
#include <QMimeData>

namespace Core {
namespace Internal {

namespace {
const char kMimeType[] = "application/veltranix-externaltool-config";
} // namespace

ExternalToolModel::ExternalToolModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

ExternalToolModel::~ExternalToolModel()
{
    for (const QList<ExternalTool *> &tools : qAsConst(m_tools))
        qDeleteAll(tools);
}

int ExternalToolModel::categoryRow(const QString &category) const
{
    return m_tools.keys().indexOf(category);
}

QModelIndex ExternalToolModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    if (parent.isValid()) {
        bool found = false;
        const QString category = categoryForIndex(parent, &found);
        if (!found)
            return QModelIndex();
        const QList<ExternalTool *> items = m_tools.value(category);
        if (row < items.count())
            return createIndex(row, 0, items.at(row));
        return QModelIndex();
    }
    if (row < m_tools.count())
        return createIndex(row, 0);
    return QModelIndex();
}

QModelIndex ExternalToolModel::parent(const QModelIndex &child) const
{
    ExternalTool *tool = toolForIndex(child);
    if (!tool)
        return QModelIndex();
    // A tool index does not hold its category, so the lists are searched for the pointer. This
    // needs a tool to sit in one list only; a pointer found in none gives an invalid parent.
    int row = 0;
    for (const QList<ExternalTool *> &tools : m_tools) {
        if (tools.contains(tool))
            return index(row, 0);
        ++row;
    }
    return QModelIndex();
}

int ExternalToolModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_tools.count();
    if (toolForIndex(parent))
        return 0;
    bool found = false;
    const QString category = categoryForIndex(parent, &found);
    return found ? m_tools.value(category).count() : 0;
}

int ExternalToolModel::columnCount(const QModelIndex &parent) const
{
    bool categoryFound = false;
    categoryForIndex(parent, &categoryFound);
    if (!parent.isValid() || toolForIndex(parent) || categoryFound)
        return 1;
    return 0;
}

QVariant ExternalToolModel::data(const QModelIndex &index, int role) const
{
    if (ExternalTool *tool = toolForIndex(index)) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return tool->displayName();
        return QVariant();
    }
    bool found = false;
    const QString category = categoryForIndex(index, &found);
    if (!found)
        return QVariant();
    // The empty key stands for the uncategorized group: views get a readable name while the key
    // stays empty.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return category.isEmpty() ? tr("Uncategorized") : category;
    if (role == Qt::ToolTipRole && category.isEmpty())
        return tr("Tools that will appear directly under the External Tools menu.");
    return QVariant();
}

bool ExternalToolModel::setData(const QModelIndex &modelIndex, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    const QString string = value.toString();
    if (ExternalTool *tool = toolForIndex(modelIndex)) {
        if (string.isEmpty() || tool->displayName() == string)
            return false;
        tool->setDisplayName(string);
        emit dataChanged(modelIndex, modelIndex);
        return true;
    }
    bool found = false;
    const QString category = categoryForIndex(modelIndex, &found);
    if (!found)
        return false;
    // A name in use is refused, because inserting under it would replace the other category's
    // list. An unchanged name ends here too.
    if (string.isEmpty() || m_tools.contains(string))
        return false;
    QStringList categories = m_tools.keys();
    const int previousIndex = categories.indexOf(category);
    categories.removeAt(previousIndex);
    categories.append(string);
    categories.sort();
    const int newIndex = categories.indexOf(string);
    // Qt counts the destination before the moved row is taken out, so a move down needs one more.
    // With keys B, C, E, renaming B to D gives previousIndex 0 and newIndex 1, hence destination
    // 2, the place before E. Renaming E to A gives 2 and 0, hence destination 0. An unchanged
    // position skips the move, as Qt rejects moving a row onto itself.
    if (newIndex != previousIndex) {
        beginMoveRows(QModelIndex(), previousIndex, previousIndex, QModelIndex(),
            newIndex > previousIndex ? newIndex + 1 : newIndex);
    }
    const QList<ExternalTool *> items = m_tools.take(category);
    m_tools.insert(string, items);
    if (newIndex != previousIndex)
        endMoveRows();
    return true;
}

QStringList ExternalToolModel::mimeTypes() const
{
    return QStringList(QLatin1String(kMimeType));
}

QMimeData *ExternalToolModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const QModelIndex modelIndex = indexes.first();
    ExternalTool *tool = toolForIndex(modelIndex);
    QTC_ASSERT(tool, return nullptr);
    bool found = false;
    const QString category = categoryForIndex(modelIndex.parent(), &found);
    QTC_ASSERT(found, return nullptr);
    auto md = new QMimeData;
    QByteArray ba;
    QDataStream stream(&ba, QIODevice::WriteOnly);
    // dropMimeData() reads these two values back in the same order and with the same types. The
    // position is the one within the category, not a row of the whole tree.
    stream << category << qint32(m_tools.value(category).indexOf(tool));
    md->setData(QLatin1String(kMimeType), ba);
    return md;
}

bool ExternalToolModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    Q_UNUSED(column)
    if (action != Qt::MoveAction || !data)
        return false;
    bool found = false;
    const QString toCategory = categoryForIndex(parent, &found);
    QTC_ASSERT(found, return false);
    const QByteArray ba = data->data(QLatin1String(kMimeType));
    if (ba.isEmpty())
        return false;
    QDataStream stream(ba);
    QString category;
    qint32 pos = -1;
    stream >> category;
    stream >> pos;
    // Checked before the operator[] below, which would insert an empty category for an unknown
    // name without telling the view.
    const bool sourceKnown = m_tools.contains(category);
    QTC_ASSERT(sourceKnown && pos >= 0 && pos < m_tools.value(category).count(), return false);
    QList<ExternalTool *> &items = m_tools[category];
    // The view counts the drop row in the list before the tool leaves it: in its own category
    // a tool dragged downwards would otherwise land one place below the drop mark.
    if (category == toCategory && row > pos)
        --row;
    // With tools A, B, C, D, dropping B between C and D arrives as pos 1 and row 3. The row became
    // 2 above; the removal leaves A, C, D, and the insertion gives A, C, B, D.
    beginRemoveRows(index(categoryRow(category), 0), pos, pos);
    ExternalTool *tool = items.takeAt(pos);
    endRemoveRows();
    QList<ExternalTool *> &target = m_tools[toCategory];
    // A drop on the category itself comes with row -1 and appends the tool.
    if (row < 0 || row > target.count())
        row = target.count();
    beginInsertRows(index(categoryRow(toCategory), 0), row, row);
    target.insert(row, tool);
    endInsertRows();
    return true;
}

Qt::DropActions ExternalToolModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::ItemFlags ExternalToolModel::flags(const QModelIndex &index) const
{
    if (toolForIndex(index))
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
            | Qt::ItemIsEnabled;
    bool found = false;
    const QString category = categoryForIndex(index, &found);
    if (!found)
        return Qt::NoItemFlags;
    // The uncategorized group takes drops but offers no editing, since its empty key is what marks
    // it.
    if (category.isEmpty())
        return Qt::ItemIsSelectable | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
}

void ExternalToolModel::setTools(const QMap<QString, QList<ExternalTool *>> &tools)
{
    // Stores the given pointers without copying the tools, so removeTool() and the destructor
    // later delete these very objects. The reset makes views discard their indexes, which carry
    // tool pointers.
    beginResetModel();
    m_tools = tools;
    endResetModel();
}

ExternalTool *ExternalToolModel::toolForIndex(const QModelIndex &index) const
{
    // Null for a category and for an invalid index, since index() stores a pointer for tools only.
    return static_cast<ExternalTool *>(index.internalPointer());
}

QString ExternalToolModel::categoryForIndex(const QModelIndex &index, bool *found) const
{
    // The pointer check matters for a tool that no category holds: parent() returns an invalid
    // index for it, which alone would look like a category. The result goes through found because
    // an empty string is a real category name.
    if (index.isValid() && !index.parent().isValid() && index.column() == 0 && index.row() >= 0
        && index.row() < m_tools.count() && !toolForIndex(index)) {
        if (found)
            *found = true;
        return m_tools.keys().at(index.row());
    }
    if (found)
        *found = false;
    return QString();
}

void ExternalToolModel::revertTool(const QModelIndex &modelIndex)
{
    ExternalTool *tool = toolForIndex(modelIndex);
    QTC_ASSERT(tool, return );
    QTC_ASSERT(tool->preset() && !tool->preset()->fileName().isEmpty(), return );
    // The tool is overwritten in place rather than replaced, because m_tools and the view's
    // indexes hold its address.
    auto resetTool = new ExternalTool(*tool->preset());
    resetTool->setPreset(tool->preset());
    *tool = *resetTool;
    delete resetTool;
    emit dataChanged(modelIndex, modelIndex);
}

QModelIndex ExternalToolModel::addCategory()
{
    const QString baseName = tr("New Category");
    QString category = baseName;
    int count = 0;
    // Tries New Category, then New Category1, New Category2 and so on until a name is free.
    while (m_tools.contains(category)) {
        ++count;
        category = baseName + QString::number(count);
    }
    // beginInsertRows() needs the row before the map changes, so the name is sorted into a copy of
    // the keys. With Git and Text present, New Category gets row 1.
    QStringList categories = m_tools.keys();
    categories.append(category);
    categories.sort();
    const int pos = categories.indexOf(category);
    beginInsertRows(QModelIndex(), pos, pos);
    m_tools.insert(category, QList<ExternalTool *>());
    endInsertRows();
    return index(pos, 0);
}

QModelIndex ExternalToolModel::addTool(const QModelIndex &atIndex)
{
    bool found = false;
    // A tool index fails this first lookup, and its parent then gives the category. An invalid
    // index fails both, and nothing is added.
    QString category = categoryForIndex(atIndex, &found);
    if (!found)
        category = categoryForIndex(atIndex.parent(), &found);
    if (!found)
        return QModelIndex();

    auto tool = new ExternalTool;
    tool->setCategory(category);
    tool->setDisplayName(tr("New Tool"));
    tool->setDescription(tr("This tool prints a line of useful text"));
    // The host's own way to print a line.
    if (Utils::HostOsInfo::isWindowsHost()) {
        tool->setExecutables(QStringList(QLatin1String("cmd")));
        tool->setArguments(QLatin1String("/c echo ") + tr("Useful text"));
    } else {
        tool->setExecutables(QStringList(QLatin1String("echo")));
        tool->setArguments(tr("Useful text"));
    }

    int pos;
    QModelIndex parent;
    // The new tool goes right behind the tool at atIndex, or to the end of the list when atIndex
    // is a category.
    if (atIndex.parent().isValid()) {
        pos = atIndex.row() + 1;
        parent = atIndex.parent();
    } else {
        pos = m_tools.value(category).count();
        parent = atIndex;
    }
    beginInsertRows(parent, pos, pos);
    m_tools[category].insert(pos, tool);
    endInsertRows();
    return index(pos, 0, parent);
}

void ExternalToolModel::removeTool(const QModelIndex &modelIndex)
{
    ExternalTool *tool = toolForIndex(modelIndex);
    QTC_ASSERT(tool, return );
    QTC_ASSERT(!tool->preset(), return );
    int categoryIndex = 0;
    for (auto it = m_tools.begin(); it != m_tools.end(); ++it, ++categoryIndex) {
        const int pos = it.value().indexOf(tool);
        if (pos == -1)
            continue;
        beginRemoveRows(index(categoryIndex, 0), pos, pos);
        it.value().removeAt(pos);
        endRemoveRows();
        break;
    }
    // Deleted only after endRemoveRows(), because until then indexes with this pointer may still
    // be in use by a view.
    delete tool;
}

} // namespace Internal
} // namespace Core
