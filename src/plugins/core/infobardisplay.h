#pragma once

#include "core_global.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QBoxLayout;
QT_END_NAMESPACE

namespace Core {

class InfoBar;
class InfoBarDisplayPrivate;

// Shows the entries of one info bar as rows in a box layout, the newest entry on top, and
// rebuilds them whenever the info bar changes.
class CORE_EXPORT InfoBarDisplay : public QObject
{
    Q_OBJECT

public:
    explicit InfoBarDisplay(QObject *parent = nullptr);
    ~InfoBarDisplay() override;

    // Rows go into layout at index; nothing is built until an info bar is set.
    void setTarget(QBoxLayout *layout, int index);
    // Follows infoBar (null for none) and rebuilds the rows.
    void setInfoBar(InfoBar *infoBar);

private slots:
    void cancelButtonClicked();
    void update();
    void infoBarDestroyed();
    void widgetDestroyed();

private:
    InfoBarDisplayPrivate *d;
};

} // namespace Core
