#pragma once

#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

namespace TestKit {

// Watches the warnings (and criticals) logged while it lives, so that "must not warn" is checked
// rather than only read in the log:
//
//     TestKit::WarningWatcher noWarnings;              // fails the test on any warning
//     noWarnings.allow(QRegularExpression("^QFont"));  // ...except the ones allowed
//     button.render(&image);
//
// In FailOnWarning mode an unexpected warning on the test's thread fails the running test at once
// (QTest::qFail, with the warning's text and source location); one from another thread fails it
// when the watcher goes. Every message still reaches the previous handler, so QtTest logs it.
// In Collect mode nothing fails and warnings are not passed on: the test inspects warnings().
// Debug and info messages are passed on and not counted. One watcher at a time. The watcher sees
// a message before QtTest does: inside its life use allow(), not QTest::ignoreMessage().
class WarningWatcher
{
public:
    enum Mode { FailOnWarning, Collect };

    explicit WarningWatcher(Mode mode = FailOnWarning);
    ~WarningWatcher();

    // Warnings whose text matches are expected: recorded, but they fail nothing.
    void allow(const QRegularExpression &pattern);
    // Every warning and critical seen so far, allowed or not, in order.
    QStringList warnings() const;

private:
    Q_DISABLE_COPY(WarningWatcher)

    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

    Mode m_mode;
    QtMessageHandler m_previous;
    QList<QRegularExpression> m_allowed;
    QStringList m_warnings;
    QStringList m_lateFailures;
    mutable QMutex m_mutex;
};

} // namespace TestKit
