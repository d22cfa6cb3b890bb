#pragma once

#include <QAbstractListModel>
#include <QPair>
#include <QVector>

namespace Android {
namespace Internal {

// The certificates of a keystore as "keytool -list -v" lists them: the alias as display text,
// the rest of its entry as tool tip, in listing order.
class CertificatesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    CertificatesModel(const QString &rowCertificates, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QVector<QPair<QString, QString>> m_certs;
};

} // namespace Internal
} // namespace Android
