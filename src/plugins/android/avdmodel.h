#pragma once

#include "androiddeviceentry.h"

#include <QAbstractTableModel>
#include <QVector>

namespace Android {
namespace Internal {

// The Android virtual devices of the options page: name, target API level and CPU/ABI.
class AVDModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setAvdList(const QVector<AndroidDeviceEntry> &list);
    // The name of the AVD in the index's row, which must be present.
    QString avdName(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<AndroidDeviceEntry> m_avdList;
};

} // namespace Internal
} // namespace Android
