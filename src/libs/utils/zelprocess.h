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
    // never split it or end a quote. False when the expanded string does not split (an open
    // quote in the template, or a value that a backslash before its reference would let out of
    // its double quotes); the string is then still the quoted expansion, which fails to start.
    static bool expandMacros(QString *arguments, AbstractMacroExpander *expander);

    // A value quoted as one argument.
    static QString quoteArg(const QString &argument);

private:
    QString m_program;
    QString m_arguments;
};

} // namespace Utils
