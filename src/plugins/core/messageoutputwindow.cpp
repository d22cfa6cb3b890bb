/*
 * Implements an output pane around one read-only text widget, which the constructor creates and
 * append() fills; item navigation is switched off and its steps are empty.
 */
#include "messageoutputwindow.h"

#include "context.h"
#include "outputwindow.h"

#include <QTextCharFormat>

namespace Core {
namespace Internal {

MessageOutputWindow::MessageOutputWindow()
    : m_widget(new OutputWindow(Context("Core.GeneralOutputPane")))
{
    m_widget->setReadOnly(true);
}

MessageOutputWindow::~MessageOutputWindow()
{
    delete m_widget;
}

QWidget *MessageOutputWindow::paneWidget(QWidget *parent)
{
    // The same widget is handed out at each call. Changing the parent also hides it, as Qt does,
    // so the caller has to show it.
    m_widget->setParent(parent);
    return m_widget;
}

QList<QWidget *> MessageOutputWindow::paneToolBarWidgets() const
{
    return QList<QWidget *>();
}

QString MessageOutputWindow::paneTitle() const
{
    return tr("General Messages");
}

int MessageOutputWindow::statusBarPriority() const
{
    return -1;
}

void MessageOutputWindow::clearPane()
{
    m_widget->clear();
}

void MessageOutputWindow::paneVisibilityChanged(bool visible)
{
    Q_UNUSED(visible)
}

void MessageOutputWindow::focusPane()
{
    m_widget->setFocus(Qt::OtherFocusReason);
}

bool MessageOutputWindow::paneHasFocus() const
{
    return m_widget->hasFocus();
}

bool MessageOutputWindow::paneCanFocus() const
{
    return true;
}

bool MessageOutputWindow::supportsItemNavigation() const
{
    return false;
}

bool MessageOutputWindow::hasNextItem() const
{
    return false;
}

bool MessageOutputWindow::hasPreviousItem() const
{
    return false;
}

void MessageOutputWindow::gotoNextItem() { }

void MessageOutputWindow::gotoPreviousItem() { }

void MessageOutputWindow::append(const QString &text)
{
    // A default QTextCharFormat sets no colour or font of its own. The text goes on as it comes,
    // so the caller supplies the line ends.
    m_widget->appendText(text, QTextCharFormat());
}

} // namespace Internal
} // namespace Core
