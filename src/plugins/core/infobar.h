#pragma once

#include "core_global.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace Core {

class InfoBar;
class InfoBarDisplay;
class InfoBarPrivate;

// One notification of a document's info bar: a text, an optional action button and a close
// button. Slots are given in connect form (SLOT(name())); the entry keeps its own copy.
class CORE_EXPORT InfoBarEntry
{
public:
    InfoBarEntry(const QString &id, const QString &infoText);

    void setCustomButtonInfo(const QString &buttonText, QObject *receiver, const char *slot);
    void setCancelButtonInfo(QObject *receiver, const char *slot);
    void setCancelButtonInfo(const QString &cancelButtonText, QObject *receiver, const char *slot);

private:
    QString id;
    QString infoText;
    QString buttonText;
    QObject *object = nullptr;
    QByteArray buttonPressMember;
    QString cancelButtonText;
    QObject *cancelObject = nullptr;
    QByteArray cancelButtonPressMember;

    friend class InfoBar;
    friend class InfoBarDisplay;
};

// A document's notifications, in the order of adding. Ids need not be unique.
class CORE_EXPORT InfoBar : public QObject
{
    Q_OBJECT

public:
    InfoBar();
    ~InfoBar() override;

    void addInfo(const InfoBarEntry &info);
    // Removes the first entry with that id.
    void removeInfo(const QString &id);
    bool containsInfo(const QString &id) const;
    void clear();

signals:
    void changed();

private:
    QList<InfoBarEntry> entries() const;

    InfoBarPrivate *d;
    friend class InfoBarDisplay;
};

} // namespace Core
