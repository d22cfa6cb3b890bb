#pragma once

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>

QT_BEGIN_NAMESPACE
class QTimer;
class QWidget;
QT_END_NAMESPACE

namespace TestKit {

// Answers the next modal dialog: polls QApplication::activeModalWidget() with a timer and hands
// the first modal widget that is not the one active at construction to the handler, once, as
// soon as it is shown and has become the active window (its focus set up). Start
// it before the code that runs the dialog's exec(). Lives until deleted (parented to the
// application by default); stops polling after answering or after the timeout.
class ModalDialogAnswerer : public QObject
{
    Q_OBJECT

public:
    explicit ModalDialogAnswerer(
        std::function<void(QWidget *)> handler, int timeoutMs = 5000, QObject *parent = nullptr);

    bool hasAnswered() const { return m_answered; }
    bool hasTimedOut() const { return m_timedOut; }
    // The class name of the widget that was answered, for failure messages.
    QString answeredClassName() const { return m_className; }

signals:
    void answered();

private:
    void poll();

    std::function<void(QWidget *)> m_handler;
    QTimer *m_timer;
    // Guarded: a dialog shown after the ignored one is gone may get its address.
    QPointer<QWidget> m_ignored;
    int m_remainingPolls;
    bool m_answered = false;
    bool m_timedOut = false;
    QString m_className;
};

ModalDialogAnswerer *answerNextModalDialog(
    std::function<void(QWidget *)> handler, int timeoutMs = 5000);

// Handlers for common answers.
// Clicks the given standard button of a message box or a dialog's button box.
std::function<void(QWidget *)> clickButton(QDialogButtonBox::StandardButton button);
// Rejects a dialog (like Escape).
std::function<void(QWidget *)> rejectDialog();

} // namespace TestKit
