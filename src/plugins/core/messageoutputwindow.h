/*
 * Declares an output pane that owns a single text window and takes new text through append(),
 * while the overrides answer the questions of the pane interface.
 */
#pragma once

#include "ioutputpane.h"

QT_BEGIN_NAMESPACE
class QTextCharFormat;
QT_END_NAMESPACE

namespace Core {

class OutputWindow;

namespace Internal {

// The "General Messages" pane: one read-only output window.
class MessageOutputWindow : public IOutputPane
{
    Q_OBJECT

public:
    MessageOutputWindow();
    ~MessageOutputWindow() override;

    QWidget *paneWidget(QWidget *parent) override;
    QList<QWidget *> paneToolBarWidgets() const override;
    QString paneTitle() const override;
    int statusBarPriority() const override;

    void clearPane() override;
    void paneVisibilityChanged(bool visible) override;
    void focusPane() override;
    bool paneHasFocus() const override;
    bool paneCanFocus() const override;

    bool supportsItemNavigation() const override;
    bool hasNextItem() const override;
    bool hasPreviousItem() const override;
    void gotoNextItem() override;
    void gotoPreviousItem() override;

    void append(const QString &text);

private:
    // Created in the constructor and deleted in the destructor; paneWidget() lends it out under
    // another parent and does not make a new one.
    OutputWindow *m_widget;
};

} // namespace Internal
} // namespace Core
