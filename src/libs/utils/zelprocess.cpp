#include "zelprocess.h"

#include "abstractmacroexpander.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace Utils {

namespace {

enum class QuoteState { None, Single, Double };

// In double quotes a backslash escapes only these, as in a POSIX shell.
bool isDoubleQuoteEscapable(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$')
        || c == QLatin1Char('`');
}

QString quoteInDoubleQuotes(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (const QChar c : value) {
        if (isDoubleQuoteEscapable(c))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

#ifdef Q_OS_LINUX
// Whether a process of the group runs, from /proc: a process that ended and waits to be reaped
// still belongs to its group, and an orphan's parent may never reap it.
bool linuxGroupHasLiveProcess(qint64 groupId)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QLatin1String("/proc/") + entry + QLatin1String("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.read(4096);
        const int nameEnd = line.lastIndexOf(')');
        if (nameEnd < 0)
            continue;
        const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
        if (fields.size() < 3 || fields.at(2).toLongLong() != groupId)
            continue;
        const QByteArray state = fields.at(0);
        if (state != "Z" && state != "X")
            return true;
    }
    return false;
}
#endif

} // namespace

ZelProcess::ZelProcess(QObject *parent)
    : QProcess(parent)
{
    // Connected first, so that the id is known to every later receiver of started().
    connect(this, &QProcess::started, this, [this] { m_groupId = processId(); });
}

void ZelProcess::setupChildProcess()
{
#ifdef Q_OS_UNIX
    // Runs in the child between fork and exec: only async-signal-safe calls belong here.
    if (m_ownProcessGroup)
        ::setpgid(0, 0);
#endif
}

bool ZelProcess::isGroupAlive() const
{
    if (!m_ownProcessGroup || m_groupId <= 0)
        return state() != QProcess::NotRunning;
    if (state() == QProcess::Running)
        return true;
#if defined(Q_OS_LINUX)
    return linuxGroupHasLiveProcess(m_groupId);
#elif defined(Q_OS_UNIX)
    return ::kill(-pid_t(m_groupId), 0) == 0 || errno == EPERM;
#else
    return false;
#endif
}

void ZelProcess::terminateGroup()
{
#ifdef Q_OS_UNIX
    signalGroup(SIGTERM);
#else
    terminate();
#endif
}

void ZelProcess::killGroup()
{
#ifdef Q_OS_UNIX
    signalGroup(SIGKILL);
#else
    kill();
#endif
}

void ZelProcess::signalGroup(int signalNumber)
{
#ifdef Q_OS_UNIX
    if (!m_ownProcessGroup || m_groupId <= 0) {
        if (state() == QProcess::Running)
            ::kill(pid_t(processId()), signalNumber);
        return;
    }
    // Once the program has been reaped its id is free again; a group that no longer lives is
    // left alone, so that the signal cannot reach a stranger that took the id.
    if (isGroupAlive())
        ::kill(-pid_t(m_groupId), signalNumber);
#else
    Q_UNUSED(signalNumber)
#endif
}

void ZelProcess::setCommand(const QString &program, const QString &arguments)
{
    m_program = program;
    m_arguments = arguments;
}

void ZelProcess::start()
{
    m_groupId = 0;
    QStringList args;
    if (!splitArgs(m_arguments, &args)) {
        setErrorString(QCoreApplication::translate(
            "Utils::ZelProcess", "Cannot split the arguments (a quote is not closed): %1")
                           .arg(m_arguments));
        QTimer::singleShot(0, this, [this] { emit errorOccurred(QProcess::FailedToStart); });
        return;
    }
    QProcess::start(m_program, args);
}

bool ZelProcess::splitArgs(const QString &arguments, QStringList *result)
{
    result->clear();
    QString current;
    bool inWord = false;
    QuoteState state = QuoteState::None;
    const int n = arguments.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = arguments.at(i);
        switch (state) {
        case QuoteState::None:
            if (c.isSpace()) {
                if (inWord)
                    result->append(current);
                current.clear();
                inWord = false;
            } else if (c == QLatin1Char('\'')) {
                state = QuoteState::Single;
                inWord = true;
            } else if (c == QLatin1Char('"')) {
                state = QuoteState::Double;
                inWord = true;
            } else if (c == QLatin1Char('\\')) {
                if (i + 1 >= n) {
                    result->clear();
                    return false;
                }
                current += arguments.at(++i);
                inWord = true;
            } else {
                current += c;
                inWord = true;
            }
            break;
        case QuoteState::Single:
            if (c == QLatin1Char('\''))
                state = QuoteState::None;
            else
                current += c;
            break;
        case QuoteState::Double:
            if (c == QLatin1Char('"')) {
                state = QuoteState::None;
            } else if (c == QLatin1Char('\\') && i + 1 < n
                && isDoubleQuoteEscapable(arguments.at(i + 1))) {
                current += arguments.at(++i);
            } else {
                current += c;
            }
            break;
        }
    }
    if (state != QuoteState::None) {
        result->clear();
        return false;
    }
    if (inWord)
        result->append(current);
    return true;
}

QString ZelProcess::quoteArg(const QString &argument)
{
    if (argument.isEmpty())
        return QStringLiteral("''");
    QString result = argument;
    result.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + result + QLatin1Char('\'');
}

bool ZelProcess::expandMacros(QString *arguments, AbstractMacroExpander *expander)
{
    const QString in = *arguments;
    QString out;
    QuoteState state = QuoteState::None;
    int scanned = 0;
    int pos = 0;
    QString value;
    bool pendingEscape = false;
    while (int length = expander->findMacro(in, &pos, &value)) {
        // Follow the quoting up to the reference, to know how to quote its value.
        for (int i = scanned; i < pos; ++i) {
            const QChar c = in.at(i);
            out += c;
            if (pendingEscape) {
                pendingEscape = false;
                continue;
            }
            if (state == QuoteState::None) {
                if (c == QLatin1Char('\''))
                    state = QuoteState::Single;
                else if (c == QLatin1Char('"'))
                    state = QuoteState::Double;
                else if (c == QLatin1Char('\\'))
                    pendingEscape = true;
            } else if (state == QuoteState::Single) {
                if (c == QLatin1Char('\''))
                    state = QuoteState::None;
            } else {
                if (c == QLatin1Char('"'))
                    state = QuoteState::None;
                // A backslash right before the reference stands before its "%" in the
                // template, where it is a plain backslash; it must stay one in front of the
                // value too.
                else if (c == QLatin1Char('\\')
                    && (i + 1 == pos || isDoubleQuoteEscapable(in.at(i + 1))))
                    pendingEscape = true;
            }
        }
        if (pendingEscape) {
            // A backslash right before a reference would escape the first character of the
            // quoted value (a quote, which would then end the open one); make it a literal
            // backslash instead.
            out += QLatin1Char('\\');
            pendingEscape = false;
        }
        switch (state) {
        case QuoteState::None:
            out += quoteArg(value);
            break;
        case QuoteState::Single:
            // Close the quote, put the value quoted on its own, open the quote again.
            out += QLatin1Char('\'') + quoteArg(value) + QLatin1Char('\'');
            break;
        case QuoteState::Double:
            out += quoteInDoubleQuotes(value);
            break;
        }
        pos += length;
        scanned = pos;
    }
    out += in.mid(scanned);
    // A string that does not split is kept as it is, quoted: expanding it without quoting
    // instead would let a quote in a value close the open one and add arguments of its own.
    // Starting it fails, so nothing runs.
    *arguments = out;
    QStringList check;
    return splitArgs(out, &check);
}

} // namespace Utils
