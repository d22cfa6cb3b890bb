#pragma once

#include "core_global.h"
#include "id.h"
#include "minisplitter.h"

#include <QHash>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QAction;
class QSettings;
QT_END_NAMESPACE

namespace Core {

class Command;
class IMode;
class INavigationWidgetFactory;
class NavigationWidget;
class NavigationWidgetPrivate;

namespace Internal {
class NavigationSubWidget;
}

// The place of the navigation side bar inside one mode's widget; the side bar moves into the
// placeholder of the mode that is about to become current.
class CORE_EXPORT NavigationWidgetPlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationWidgetPlaceHolder(IMode *mode, QWidget *parent = nullptr);
    ~NavigationWidgetPlaceHolder() override;

    static NavigationWidgetPlaceHolder *current();
    void applyStoredSize(int width);

private slots:
    void currentModeAboutToChange(Core::IMode *mode);

private:
    IMode *m_mode;
    static NavigationWidgetPlaceHolder *m_current;
};

// The navigation side bar, one per process: a column of sub-widgets, each showing the pane of
// one pooled navigation factory.
class CORE_EXPORT NavigationWidget : public MiniSplitter
{
    Q_OBJECT

public:
    enum FactoryModelRoles {
        FactoryObjectRole = Qt::UserRole,
        FactoryIdRole,
        FactoryPriorityRole
    };

    explicit NavigationWidget(QAction *toggleSideBarAction);
    ~NavigationWidget() override;

    static NavigationWidget *instance();

    // Called once; factories pooled later are not shown.
    void setFactories(const QList<INavigationWidgetFactory *> &factories);

    void saveSettings(QSettings *settings);
    void restoreSettings(QSettings *settings);
    void closeSubWidgets();

    void activateSubWidget(const Id &factoryId);

    bool isShown() const;
    void setShown(bool shown);
    bool isSuppressed() const;
    void setSuppressed(bool suppressed);

    int storedWidth() const;

    QAbstractItemModel *factoryModel() const;
    QHash<Id, Command *> commandMap() const;
    int factoryIndex(const Id &id);
    Internal::NavigationSubWidget *insertSubItem(int position, int factoryIndex);
    QList<Internal::NavigationSubWidget *> subWidgets() const;

    void placeHolderChanged(NavigationWidgetPlaceHolder *holder);
    void updateToggleText();

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void activateSubWidget();
    void splitSubWidget();
    void closeSubWidget();

private:
    NavigationWidgetPrivate *d;
};

} // namespace Core
