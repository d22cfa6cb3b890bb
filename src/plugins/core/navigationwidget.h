#pragma once

#include "core_global.h"

#include <QSplitter>

QT_BEGIN_NAMESPACE
class QAction;
class QSettings;
QT_END_NAMESPACE

namespace Core {

class IMode;
class INavigationWidgetFactory;
class NavigationWidget;

// The place of the navigation side bar inside one mode's widget.
class CORE_EXPORT NavigationWidgetPlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationWidgetPlaceHolder(IMode *mode, QWidget *parent = nullptr);
    ~NavigationWidgetPlaceHolder() override;

    static NavigationWidgetPlaceHolder *current();
    void applyStoredSize(int width);

private:
    void currentModeAboutToChange(IMode *mode);

    IMode *m_mode;
    static NavigationWidgetPlaceHolder *m_current;
    friend class NavigationWidget;
};

// The navigation side bar, one per process; it moves into the placeholder of the current mode.
class CORE_EXPORT NavigationWidget : public QSplitter
{
    Q_OBJECT

public:
    explicit NavigationWidget(QAction *toggleSideBarAction);
    ~NavigationWidget() override;

    static NavigationWidget *instance();

    void setFactories(const QList<INavigationWidgetFactory *> &factories);
    QList<INavigationWidgetFactory *> factories() const { return m_factories; }

    void saveSettings(QSettings *settings);
    void restoreSettings(QSettings *settings);
    void closeSubWidgets();

    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    bool isSuppressed() const { return m_suppressed; }
    void setSuppressed(bool suppressed);

    int storedWidth() const { return m_width; }

private:
    void updateToggleText();

    QAction *m_toggleSideBarAction;
    QList<INavigationWidgetFactory *> m_factories;
    bool m_shown = true;
    bool m_suppressed = false;
    int m_width = 0;
    static NavigationWidget *m_instance;
};

} // namespace Core
