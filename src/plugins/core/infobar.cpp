/*
 * Keeps notifications as a list of value entries and emits changed() after each change, so that a
 * display can rebuild its rows. An entry's buttons must be set before addInfo(), which stores a
 * copy that later setter calls on the caller's entry do not reach.
 */
#include "infobar.h"

namespace Core {

class InfoBarPrivate
{
public:
    QList<InfoBarEntry> m_infoBarEntries;
};

InfoBarEntry::InfoBarEntry(const QString &id, const QString &infoText)
    : id(id)
    , infoText(infoText)
{
}

void InfoBarEntry::setCustomButtonInfo(
    const QString &buttonText, QObject *receiver, const char *slot)
{
    this->buttonText = buttonText;
    object = receiver;
    // A null slot becomes an empty byte array, which the display takes as nothing to connect.
    buttonPressMember = QByteArray(slot);
}

void InfoBarEntry::setCancelButtonInfo(QObject *receiver, const char *slot)
{
    cancelObject = receiver;
    cancelButtonPressMember = QByteArray(slot);
}

void InfoBarEntry::setCancelButtonInfo(
    const QString &cancelButtonText, QObject *receiver, const char *slot)
{
    this->cancelButtonText = cancelButtonText;
    cancelObject = receiver;
    cancelButtonPressMember = QByteArray(slot);
}

InfoBar::InfoBar()
    : d(new InfoBarPrivate)
{
}

InfoBar::~InfoBar()
{
    delete d;
}

void InfoBar::addInfo(const InfoBarEntry &info)
{
    d->m_infoBarEntries.append(info);
    emit changed();
}

void InfoBar::removeInfo(const QString &id)
{
    for (int i = 0; i < d->m_infoBarEntries.size(); ++i) {
        if (d->m_infoBarEntries.at(i).id == id) {
            // With ids A, B, A one call removes the first A and leaves B, A.
            d->m_infoBarEntries.removeAt(i);
            emit changed();
            return;
        }
    }
}

bool InfoBar::containsInfo(const QString &id) const
{
    for (const InfoBarEntry &info : qAsConst(d->m_infoBarEntries)) {
        if (info.id == id)
            return true;
    }
    return false;
}

QList<InfoBarEntry> InfoBar::entries() const
{
    return d->m_infoBarEntries;
}

void InfoBar::clear()
{
    // Clearing an empty bar emits nothing, which spares the display a rebuild.
    if (d->m_infoBarEntries.isEmpty())
        return;
    d->m_infoBarEntries.clear();
    emit changed();
}

} // namespace Core
