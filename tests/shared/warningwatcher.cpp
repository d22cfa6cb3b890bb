/*
 * Routes Qt log messages through a static handler that finds the live watcher in s_current,
 * records warnings under a mutex and turns unexpected ones into test failures. The constructor
 * installs that handler and keeps the one it replaced; the destructor puts it back, then reports
 * the failures queued by other threads.
 */
#include "warningwatcher.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

namespace TestKit {

static WarningWatcher *s_current = nullptr;

static void passOn(QtMessageHandler previous, QtMsgType type, const QMessageLogContext &context,
    const QString &msg)
{
    if (previous) {
        previous(type, context, msg);
        return;
    }
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, msg)));
}

WarningWatcher::WarningWatcher(Mode mode)
    : m_mode(mode)
{
    Q_ASSERT_X(!s_current, "WarningWatcher", "only one watcher at a time");
    // Set before the handler is installed, because handler() drops messages while this is null.
    s_current = this;
    m_previous = qInstallMessageHandler(handler);
}

WarningWatcher::~WarningWatcher()
{
    qInstallMessageHandler(m_previous);
    s_current = nullptr;
    QMutexLocker lock(&m_mutex);
    for (const QString &failure : qAsConst(m_lateFailures))
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
}

void WarningWatcher::allow(const QRegularExpression &pattern)
{
    QMutexLocker lock(&m_mutex);
    m_allowed << pattern;
}

QStringList WarningWatcher::warnings() const
{
    QMutexLocker lock(&m_mutex);
    return m_warnings;
}

void WarningWatcher::handler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    WarningWatcher *self = s_current;
    const bool counted = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (!self)
        return;
    if (!counted) {
        passOn(self->m_previous, type, context, msg);
        return;
    }
    bool allowed = false;
    {
        // Scoped so the mutex is free again before m_lateFailures needs it below; QMutex is not
        // recursive by default.
        QMutexLocker lock(&self->m_mutex);
        self->m_warnings << msg;
        // Matching is unanchored: "QFont" also accepts "No QFont found", "^QFont" does not.
        for (const QRegularExpression &pattern : qAsConst(self->m_allowed))
            allowed = allowed || pattern.match(msg).hasMatch();
    }
    if (self->m_mode == Collect)
        return;
    passOn(self->m_previous, type, context, msg);
    if (allowed)
        return;
    const QString failure = QStringLiteral("unexpected warning: ") + msg;
    // Without an application object this is false, so the failure waits for the destructor.
    const bool onTestThread = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (onTestThread) {
        // A null context.file takes file and line from here together, never mixed.
        QTest::qFail(qPrintable(failure), context.file ? context.file : __FILE__,
            context.file ? context.line : __LINE__);
        return;
    }
    QMutexLocker lock(&self->m_mutex);
    self->m_lateFailures << failure;
}

} // namespace TestKit
