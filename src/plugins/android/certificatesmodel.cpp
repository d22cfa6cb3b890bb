/*
 * Cuts a certificate listing into pairs of alias and details once, in the constructor; the model
 * then serves that fixed list by row.
 */
#include "certificatesmodel.h"

namespace Android {
namespace Internal {

static const QString aliasName = QLatin1String("Alias name:");
static const QString certificateSeparator
    = QLatin1String("*******************************************");

CertificatesModel::CertificatesModel(const QString &rowCertificates, QObject *parent)
    : QAbstractListModel(parent)
{
    const int aliasLength = aliasName.length();
    int from = rowCertificates.indexOf(aliasName);
    while (from != -1) {
        const int eol = rowCertificates.indexOf(QLatin1Char('\n'), from + aliasLength);
        const QString alias
            = rowCertificates.mid(from + aliasLength, eol - from - aliasLength).trimmed();
        // Searched from the end of the alias line, so the stars found are those that close this
        // entry.
        const int separator = rowCertificates.indexOf(certificateSeparator, eol);
        // Leaves out the line break in front of the separator: with eol at 20 and the separator at
        // 100, 78 characters are taken from 21 on, the last one at 98.
        const QString details = rowCertificates.mid(eol + 1, separator - eol - 2).trimmed();
        // A search from -1 would start at the last character again: a missing line end or
        // separator ends the listing.
        from = separator == -1 ? -1 : rowCertificates.indexOf(aliasName, separator);
        if (eol == -1)
            from = -1;
        m_certs.append(qMakePair(alias, details));
    }
}

int CertificatesModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has rows.
    if (parent.isValid())
        return 0;
    return m_certs.size();
}

QVariant CertificatesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_certs.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_certs.at(index.row()).first;
    if (role == Qt::ToolTipRole)
        return m_certs.at(index.row()).second;
    return QVariant();
}

} // namespace Internal
} // namespace Android
