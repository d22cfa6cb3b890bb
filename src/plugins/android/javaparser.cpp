/*
 * Matches each output line against one pattern; a hit becomes a task and is not passed on,
 * anything else goes to the base class's stdError.
 */
#include "javaparser.h"

#include <utils/filename.h>

namespace Android {
namespace Internal {

JavaParser::JavaParser()
    : m_javaRegExp(QLatin1String("^(.*\\[javac\\]\\s)(.*\\.java):(\\d+):(.*)$"), Qt::CaseSensitive,
        QRegExp::RegExp)
{
}

void JavaParser::setProjectFiles(const QStringList &files)
{
    m_projectFiles = files;
}

void JavaParser::stdOutput(const QString &line)
{
    stdError(line);
}

void JavaParser::stdError(const QString &line)
{
    if (m_javaRegExp.indexIn(line) == -1) {
        IOutputParser::stdError(line);
        return;
    }

    bool ok;
    int lineno = m_javaRegExp.cap(3).toInt(&ok);
    // A number too large for an int fails the conversion, and the task then carries -1.
    if (!ok)
        lineno = -1;
    QString file = m_javaRegExp.cap(2);
    for (const QString &candidate : qAsConst(m_projectFiles)) {
        // A reported /a/B.java picks /p/src/a/B.java, for example; without a match the reported
        // path stays.
        if (candidate.endsWith(file)) {
            file = candidate;
            break;
        }
    }

    const Buildora::Task task(Buildora::Task::Error, m_javaRegExp.cap(4).trimmed(),
        Utils::FileName::fromString(file).toString(), lineno, Core::Id("Task.Category.Compile"));
    emit addTask(task);
}

} // namespace Internal
} // namespace Android
