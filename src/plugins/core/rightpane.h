#pragma once

#include "core_global.h"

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

private:
    void currentModeChanged(IMode *mode);

    IMode *m_mode;
    static RightPanePlaceHolder *m_current;
    friend class RightPaneWidget;
};

// The right pane, one per process; it moves into the placeholder of the current mode.
class CORE_EXPORT RightPaneWidget : public QWidget
{
    Q_OBJECT

public:
    RightPaneWidget();
    ~RightPaneWidget() override;

    static RightPaneWidget *instance();

    void readSettings(QSettings *settings);
    void saveSettings(QSettings *settings);

    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    int storedWidth() const { return m_width; }

private:
    bool m_shown = true;
    int m_width = 0;
    static RightPaneWidget *m_instance;
};

} // namespace Core
