#pragma once

#include "../core_global.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMap>

namespace Core {
namespace Internal {

class ExternalTool;

// The categories and tools of the "External Tools" options page as a two-level tree: the
// categories by name (the uncategorized one first), their tools below in menu order. Owns the
// tools it holds.
class CORE_EXPORT ExternalToolModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ExternalToolModel(QObject *parent = nullptr);
    ~ExternalToolModel() override;

    QModelIndex index(
        int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setTools(const QMap<QString, QList<ExternalTool *>> &tools);
    QMap<QString, QList<ExternalTool *>> tools() const { return m_tools; }

    ExternalTool *toolForIndex(const QModelIndex &index) const;
    QString categoryForIndex(const QModelIndex &index, bool *found) const;
    void revertTool(const QModelIndex &index);
    QModelIndex addCategory();
    QModelIndex addTool(const QModelIndex &atIndex);
    void removeTool(const QModelIndex &index);

private:
    int categoryRow(const QString &category) const;

    QMap<QString, QList<ExternalTool *>> m_tools;
};

} // namespace Internal
} // namespace Core
