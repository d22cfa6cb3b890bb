/*
 * Polls for the active modal widget on a repeating timer and hands the first acceptable one to a
 * handler. The constructor starts the timer, so the code that opens the dialog must run an event
 * loop for poll() to be reached. poll() ends either by answering, which emits answered(), or by
 * using up its polls, which only sets a flag and warns. clickButton() and rejectDialog() build
 * handlers for it.
 */
#include "modaldialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace TestKit {

static const int pollIntervalMs = 10;

// The timeout becomes a count of polls: 5000 ms at 10 ms each gives 500, and a timeout below 10 ms
// still gives one. Time is counted in timer ticks, so a blocked event loop stretches it.
ModalDialogAnswerer::ModalDialogAnswerer(
    std::function<void(QWidget *)> handler, int timeoutMs, QObject *parent)
    : QObject(parent ? parent : qApp)
    , m_handler(std::move(handler))
    , m_timer(new QTimer(this))
    , m_ignored(QApplication::activeModalWidget())
    , m_remainingPolls(qMax(1, timeoutMs / pollIntervalMs))
{
    m_timer->setInterval(pollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
    m_timer->start();
}

void ModalDialogAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Shown is not enough: a dialog finishes setting itself up when it becomes the active
    // window (the focus moves into it then, and a file dialog stops taking selectFile() into
    // its name field). Answered before, it may undo the answer itself.
    if (modal && modal != m_ignored && modal->isVisible() && modal->isActiveWindow()) {
        // Stopped before the handler runs: a handler may start a nested event loop, and a running
        // timer would then call poll() again and answer a second time.
        m_timer->stop();
        m_answered = true;
        m_className = QLatin1String(modal->metaObject()->className());
        if (m_handler)
            m_handler(modal);
        emit answered();
        return;
    }
    if (--m_remainingPolls <= 0) {
        m_timer->stop();
        m_timedOut = true;
        qWarning("ModalDialogAnswerer: no modal dialog appeared in time");
    }
}

ModalDialogAnswerer *answerNextModalDialog(std::function<void(QWidget *)> handler, int timeoutMs)
{
    return new ModalDialogAnswerer(std::move(handler), timeoutMs);
}

std::function<void(QWidget *)> clickButton(QDialogButtonBox::StandardButton button)
{
    // The lambda captures the button by value, so it stays usable after clickButton() has
    // returned.
    return [button](QWidget *w) {
        if (auto box = qobject_cast<QMessageBox *>(w)) {
            if (QAbstractButton *b = box->button(QMessageBox::StandardButton(int(button)))) {
                b->click();
                return;
            }
        }
        for (QDialogButtonBox *buttons : w->findChildren<QDialogButtonBox *>()) {
            if (QAbstractButton *b = buttons->button(button)) {
                b->click();
                return;
            }
        }
        // Rejecting the dialog lets its exec() return, so a wrong button shows up as a warning and
        // not as a hanging test.
        qWarning() << "ModalDialogAnswerer: no such button in" << w;
        if (auto dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
    };
}

std::function<void(QWidget *)> rejectDialog()
{
    return [](QWidget *w) {
        if (auto dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    };
}

} // namespace TestKit
