#pragma once

#include "core_global.h"

#include <QList>
#include <QObject>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// A page of the output area. Panes are collected from the object pool once, when all plugins
// are initialised. A pane never shows or hides itself: it emits requests that the output pane
// manager carries out.
class CORE_EXPORT IOutputPane : public QObject
{
    Q_OBJECT

public:
    explicit IOutputPane(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~IOutputPane() override = default;

    // The manager calls this once and places the widget in its stack.
    virtual QWidget *paneWidget(QWidget *parent) = 0;
    virtual QList<QWidget *> paneToolBarWidgets() const = 0;
    virtual QString paneTitle() const = 0;
    // Higher first; -1 starts with the pane's button hidden.
    virtual int statusBarPriority() const = 0;

    virtual void clearPane() = 0;
    virtual void paneVisibilityChanged(bool visible) = 0;
    virtual void focusPane() = 0;
    virtual bool paneHasFocus() const = 0;
    virtual bool paneCanFocus() const = 0;

    virtual bool supportsItemNavigation() const = 0;
    virtual bool hasNextItem() const = 0;
    virtual bool hasPreviousItem() const = 0;
    virtual void gotoNextItem() = 0;
    virtual void gotoPreviousItem() = 0;

public slots:
    void popup() { emit showPage(true, false); }
    void popup(bool withFocus) { emit showPage(withFocus, false); }
    void popup(bool withFocus, bool ensureSizeHint) { emit showPage(withFocus, ensureSizeHint); }
    void hide() { emit hidePage(); }
    void toggle() { emit togglePage(true); }
    void toggle(bool withFocusIfShown) { emit togglePage(withFocusIfShown); }
    void navigateStateChanged() { emit navigateStateUpdate(); }
    void flash() { emit flashButton(); }
    void setIconBadgeNumber(int number) { emit setBadgeNumber(number); }

signals:
    void showPage(bool withFocus, bool ensureSizeHint);
    void hidePage();
    void togglePage(bool withFocusIfShown);
    void navigateStateUpdate();
    void flashButton();
    void setBadgeNumber(int number);
};

} // namespace Core
