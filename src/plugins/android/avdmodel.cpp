#include "avdmodel.h"

namespace Android {
namespace Internal {

void AVDModel::setAvdList(const QVector<AndroidDeviceEntry> &list)
{
    beginResetModel();
    m_avdList = list;
    endResetModel();
}

QString AVDModel::avdName(const QModelIndex &index) const
{
    return m_avdList.at(index.row()).serial;
}

// A flat table: its cells have no children, or views and proxies that walk the model would
// find the rows again below every cell, without end.
int AVDModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_avdList.size();
}

int AVDModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant AVDModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_avdList.size())
        return QVariant();
    const AndroidDeviceEntry &avd = m_avdList.at(index.row());
    switch (index.column()) {
    case 0:
        return avd.serial;
    case 1:
        return QString::fromLatin1("API %1").arg(avd.apiLevel);
    case 2:
        return avd.cpuAbi;
    }
    return QVariant();
}

QVariant AVDModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
        switch (section) {
        case 0:
            return tr("AVD Name");
        case 1:
            return tr("AVD Target");
        case 2:
            return tr("CPU/ABI");
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace Internal
} // namespace Android
