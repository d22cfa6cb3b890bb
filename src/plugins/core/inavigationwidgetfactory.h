#pragma once

#include "core_global.h"
#include "id.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

QT_BEGIN_NAMESPACE
class QToolButton;
class QWidget;
QT_END_NAMESPACE

namespace Core {

// One pane of the navigation side bar: its view and the extra buttons for the tool bar above
// it. The side bar's sub-widget that asked for it owns both.
struct NavigationPaneContent
{
    QWidget *widget = nullptr;
    QList<QToolButton *> toolButtons;
};

// A pooled kind of navigation pane; the navigation side bar takes every one once, when all
// plugins are initialised.
class CORE_EXPORT INavigationWidgetFactory : public QObject
{
    Q_OBJECT

public:
    INavigationWidgetFactory();
    ~INavigationWidgetFactory() override;

    virtual QString navigationTitle() const = 0;
    // Ascending order in the combo boxes.
    virtual int sortPriority() const = 0;
    virtual Id factoryId() const = 0;
    virtual QKeySequence activationSequence() const;
    virtual NavigationPaneContent createPaneContent() = 0;
    // The pane's own state, under the position number of the sub-widget that shows it.
    virtual void saveSettings(int position, QWidget *widget);
    virtual void restoreSettings(int position, QWidget *widget);
};

} // namespace Core

Q_DECLARE_METATYPE(Core::INavigationWidgetFactory *)
