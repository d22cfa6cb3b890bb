#pragma once

#include "id.h"

#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVector>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QLabel;
class QStackedWidget;
class QTimeLine;
QT_END_NAMESPACE

namespace Utils {
class StyledBar;
}

namespace Core {

class IOutputPane;
class OutputPanePlaceHolder;

namespace Internal {

class MainWindow;
class OutputPaneToggleButton;
class OutputPaneManageButton;

// The one output area: a tool bar, a stack with one page per output pane and a find tool bar
// spot. It moves into the output pane placeholder of the current mode; its numbered buttons
// live in the status bar.
class OutputPaneManager : public QWidget
{
    Q_OBJECT

public:
    static OutputPaneManager *instance();

    QWidget *paneButtonsWidget() const;
    // Builds the panes from the pool once; panes pooled later are not shown.
    void setupPanes();
    bool isPaneMaximized() const { return m_maximised; }

    // Called by the placeholders when the output area moves between modes.
    void syncCurrentPaneButton(bool visible);

public slots:
    void slotHide();
    void slotNext();
    void slotPrev();
    void shortcutTriggered();
    void slotMinMax();

protected:
    void focusInEvent(QFocusEvent *e) override;

private slots:
    void showPage(bool focus, bool ensureSizeHint);
    void togglePage(bool focus);
    void clearPage();
    void buttonTriggered();
    void updateNavigateState();
    void popupMenu();
    void saveSettings() const;
    void flashButton();
    void setBadgeNumber(int number);

private:
    explicit OutputPaneManager(QWidget *parent = nullptr);
    ~OutputPaneManager() override;

    static void createInstance();
    static void destroyInstance();

    void showPaneAt(int idx, bool focus);
    void togglePaneAt(int idx);
    void makePaneCurrent(int idx);
    int indexOfPane(IOutputPane *pane) const;
    int currentPaneIndex() const;
    void readSettings();

    QLabel *m_titleLabel;
    OutputPaneManageButton *m_manageButton;
    QAction *m_clearAction;
    QToolButton *m_clearButton;
    QToolButton *m_closeButton;
    QAction *m_minMaxAction;
    QToolButton *m_minMaxButton;
    QAction *m_nextAction;
    QAction *m_prevAction;
    QToolButton *m_prevToolButton;
    QToolButton *m_nextToolButton;
    Utils::StyledBar *m_toolBar;

    QList<IOutputPane *> m_panes;
    QVector<OutputPaneToggleButton *> m_buttons;
    QVector<QAction *> m_actions;
    QVector<Id> m_ids;

    QStackedWidget *m_outputWidgetPane;
    QStackedWidget *m_opToolBarWidgets;
    // Held weakly: the status bar adopts it and the status bar widget around it deletes it.
    QPointer<QWidget> m_buttonsWidget;
    QPixmap m_minimizeIcon;
    QPixmap m_maximizeIcon;
    bool m_maximised = false;
    int m_lastIndex = -1;

    friend class Core::Internal::MainWindow;
};

// A numbered button of one output pane in the status bar.
class OutputPaneToggleButton : public QToolButton
{
    Q_OBJECT

public:
    OutputPaneToggleButton(int number, const QString &text, QAction *action, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void flash(int count = 3);
    void setIconBadgeNumber(int number);

    bool isFlashing() const;
    QLabel *badgeLabel() const { return m_badgeNumberLabel; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void checkStateSet() override;

private slots:
    void updateToolTip();

private:
    QString m_number;
    QString m_text;
    QAction *m_action;
    QTimeLine *m_flashTimer;
    QLabel *m_badgeNumberLabel;
};

// The small button after the pane buttons that opens the menu of pane buttons to show.
class OutputPaneManageButton : public QToolButton
{
    Q_OBJECT

public:
    OutputPaneManageButton();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace Internal
} // namespace Core
