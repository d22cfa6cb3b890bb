#pragma once

#include "utils_global.h"

#include <QProcess>
#include <QStringList>

namespace Utils {

class AbstractMacroExpander;

// A process started from a program and one argument string. The string is split the way a
// POSIX shell splits words ('single', "double" quotes, backslash escapes), but no shell ever
// runs: the program gets the resulting argument list, so nothing in it is executed, globbed or
// redirected.
class UTILS_EXPORT ZelProcess : public QProcess
{
    Q_OBJECT

public:
    explicit ZelProcess(QObject *parent = nullptr);

    void setCommand(const QString &program, const QString &arguments);
    QString program() const { return m_program; }
    QString arguments() const { return m_arguments; }

    // Starts the command. An argument string that does not split (an open quote) fails the
    // start: errorOccurred(FailedToStart) arrives from the event loop, as for a missing program.
    void start();

    // Splits an argument string into arguments; false (and an empty list) on an open quote or a
    // backslash at the end.
    static bool splitArgs(const QString &arguments, QStringList *result);

    // Replaces the macro references of an argument string by their values, quoted so that each
    // value stays within the argument it stands in: blanks, quotes or backslashes in a value
    // never split it or end a quote, also right after a backslash. False when the expanded
    // string does not split (an open quote in the template); the string is then still the quoted
    // expansion, which fails to start.
    static bool expandMacros(QString *arguments, AbstractMacroExpander *expander);

    // A value quoted as one argument.
    static QString quoteArg(const QString &argument);

    // Before start(): the program becomes the leader of a process group of its own, so that
    // the signals below reach it together with every process it starts (a script's workers, a
    // build's compilers). A process that leaves the group on purpose (setsid) is not reached.
    void setOwnProcessGroup(bool own) { m_ownProcessGroup = own; }
    bool hasOwnProcessGroup() const { return m_ownProcessGroup; }

    // SIGTERM and SIGKILL to the program's process group, or to the program alone when it has
    // none of its own. The group is still reached after the program itself has ended, as long
    // as a process of it lives.
    void terminateGroup();
    void killGroup();
    // Whether a process of the group (the program, without a group the program alone) still
    // runs; processes that have ended and wait to be reaped do not count.
    bool isGroupAlive() const;

protected:
    void setupChildProcess() override;

private:
    void signalGroup(int signalNumber);

    QString m_program;
    QString m_arguments;
    bool m_ownProcessGroup = false;
    // The id of the started program, kept after it ended: the id of its group.
    qint64 m_groupId = 0;
};

} // namespace Utils
