#pragma once

#include "core_global.h"

#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Core {

class IMode;
class RightPaneWidget;

// The place of the right pane inside one mode's widget.
class CORE_EXPORT RightPanePlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit RightPanePlaceHolder(IMode *mode, QWidget *parent = nullptr);
    ~RightPanePlaceHolder() override;

    static RightPanePlaceHolder *current();

    // Gives the placeholder the width; inside a splitter the other parts share the difference.
    void applyStoredSize(int width);

private slots:
    void currentModeChanged(Core::IMode *mode);

private:
    IMode *m_mode;
    static RightPanePlaceHolder *m_current;
    friend class RightPaneWidget;
};

// The right pane, one per process: it holds one widget given by some plugin and moves into
// the placeholder of the current mode, keeping its shown flag and its width across modes.
class CORE_EXPORT RightPaneWidget : public QWidget
{
    Q_OBJECT

public:
    RightPaneWidget();
    ~RightPaneWidget() override;

    static RightPaneWidget *instance();

    void readSettings(QSettings *settings);
    void saveSettings(QSettings *settings);

    bool isShown() const;
    void setShown(bool shown);
    int storedWidth() const;

    // The widget stays its giver's: the right pane only reparents and hides it.
    void setWidget(QWidget *widget);
    void clearWidget();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_shown = true;
    int m_width = 0;
    QPointer<QWidget> m_widget;
    static RightPaneWidget *m_instance;
};

} // namespace Core
