#pragma once

#include <QIcon>
#include <QList>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPainter;
class QStackedLayout;
class QStatusBar;
class QStyle;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

class FancyTabBar;

// One tab of the mode selector. The fader carries the hover highlight (0 to 40); the tab bar
// repaints on every step of it.
class FancyTab : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)

public:
    FancyTab(FancyTabBar *tabBar, const QIcon &icon, const QString &text);

    float fader() const { return m_fader; }
    void setFader(float value);

    void fadeIn();
    void fadeOut();

    QIcon icon;
    QString text;
    QString toolTip;
    bool enabled = false;

private:
    QPropertyAnimation m_animator;
    FancyTabBar *m_tabBar;
    float m_fader = 0;
};

class FancyTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit FancyTabBar(QWidget *parent = nullptr);
    ~FancyTabBar() override;

    bool event(QEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    int hoverIndex() const { return m_hoverIndex; }

    void setTabEnabled(int index, bool enable);
    bool isTabEnabled(int index) const;

    void insertTab(int index, const QIcon &icon, const QString &label);
    void removeTab(int index);
    void setTabToolTip(int index, const QString &toolTip);
    QString tabToolTip(int index) const;

    int count() const { return m_tabs.count(); }
    FancyTab *tab(int index) const { return m_tabs.value(index); }

    QSize tabSizeHint(bool minimum = false) const;
    QRect tabRect(int index) const;
    void paintTab(QPainter *painter, int index) const;

signals:
    void currentChanged(int index);

public slots:
    void emitCurrentIndex();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool validIndex(int index) const { return index >= 0 && index < m_tabs.count(); }
    int tabAt(const QPoint &pos) const;

    int m_hoverIndex = -1;
    int m_currentIndex = -1;
    QList<FancyTab *> m_tabs;
    QTimer m_triggerTimer;
    QStyle *m_style = nullptr;
};

// Never created by the IDE itself; kept for drag-and-drop reordering of tabs.
class TabPositionIndicator : public QWidget
{
    Q_OBJECT

public:
    TabPositionIndicator();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The mode selector: a column of mode tabs with a corner area below them, and beside it the
// current mode's page above the window's status bar.
class FancyTabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FancyTabWidget(QWidget *parent = nullptr);

    void insertTab(int index, QWidget *tab, const QIcon &icon, const QString &label);
    void removeTab(int index);
    void setBackgroundBrush(const QBrush &brush);
    void addCornerWidget(QWidget *widget);
    void insertCornerWidget(int pos, QWidget *widget);
    int cornerWidgetCount() const;
    void setTabToolTip(int index, const QString &toolTip);

    void paintEvent(QPaintEvent *event) override;

    int currentIndex() const;
    QStatusBar *statusBar() const;

    void setTabEnabled(int index, bool enable);
    bool isTabEnabled(int index) const;

    // For inspection by tests and the main window; the widget owns them.
    FancyTabBar *tabBar() const { return m_tabBar; }
    QWidget *cornerWidgetContainer() const { return m_cornerWidgetContainer; }
    QWidget *selectionWidget() const { return m_selectionWidget; }
    QStackedLayout *modesStack() const { return m_modesStack; }

signals:
    void currentAboutToShow(int index);
    void currentChanged(int index);

public slots:
    void setCurrentIndex(int index);
    void setSelectionWidgetHidden(bool hidden);
    void showWidget(int index);

private:
    FancyTabBar *m_tabBar;
    QWidget *m_cornerWidgetContainer;
    QStackedLayout *m_modesStack;
    QWidget *m_selectionWidget;
    QStatusBar *m_statusBar;
};

} // namespace Internal
} // namespace Core

// An invisible strip in the top bar of the selector: Shift+click picks the base colour.
class FancyColorButton : public QWidget
{
    Q_OBJECT

public:
    explicit FancyColorButton(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_parent;
};
