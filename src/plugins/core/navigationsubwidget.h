#pragma once

#include "commandcombobox.h"

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QToolButton;
QT_END_NAMESPACE

namespace Utils {
class StyledBar;
}

namespace Core {

class Command;
class INavigationWidgetFactory;
class NavigationWidget;

namespace Internal {

class NavComboBox;

// One part of the navigation side bar: a tool bar with the combo box of pane kinds, the pane's
// own buttons, split and close, above the pane of the chosen kind.
class NavigationSubWidget : public QWidget
{
    Q_OBJECT

public:
    NavigationSubWidget(NavigationWidget *parentWidget, int position, int factoryIndex);
    ~NavigationSubWidget() override;

    INavigationWidgetFactory *currentFactory();
    int factoryIndex() const;
    void setFactoryIndex(int i);

    int position() const;
    void setPosition(int position);

    void saveSettings();
    void restoreSettings();
    void focusPaneWidget();

    Command *commandForTitle(const QString &title) const;

    // Its parts: the current pane's view (or null), the combo box and the tool bar.
    QWidget *paneView() const { return m_navigationWidget; }
    NavComboBox *comboBox() const { return m_navigationComboBox; }
    Utils::StyledBar *toolBar() const { return m_toolBar; }

signals:
    void splitMe();
    void closeMe();

private slots:
    void comboBoxIndexChanged(int factoryIndex);

private:
    NavigationWidget *m_parentWidget;
    NavComboBox *m_navigationComboBox;
    QWidget *m_navigationWidget = nullptr;
    INavigationWidgetFactory *m_navigationWidgetFactory = nullptr;
    Utils::StyledBar *m_toolBar;
    QList<QToolButton *> m_additionalToolBarWidgets;
    int m_position;
};

// The combo box of a navigation sub-widget: its tool tip shows the chosen kind's shortcut.
class NavComboBox : public CommandComboBox
{
    Q_OBJECT

public:
    explicit NavComboBox(NavigationSubWidget *navSubWidget);

protected:
    Command *command(const QString &text) const override;

private:
    NavigationSubWidget *m_navSubWidget;
};

} // namespace Internal
} // namespace Core
