/*
 * Creates shell scripts that stand in for real programs, and reads back what they were asked.
 * FakeTool writes the script and a directory of numbered responses beside it; at each run the
 * script picks the first rule whose pattern matches its arguments, or response 0 when none does.
 * Before it answers, the script records arguments, working directory and input in a log directory
 * of its own, and it writes the exit code last. FakeToolLog turns those directories into calls, so
 * the two sides share nothing but files, whose names and formats must agree.
 */
#include "faketool.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestKit {

// A single quote cannot be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
static QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

static bool writeFile(const QString &fileName, const QByteArray &contents)
{
    QFile file(fileName);
    // A short write counts as a failure too, since a truncated script or response would still run
    // and answer wrongly.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(contents) != contents.size()) {
        qWarning() << "FakeTool: cannot write" << fileName << file.errorString();
        return false;
    }
    return true;
}

static QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    // A missing file and an empty one both give an empty array, so callers that need the
    // difference look at the file size.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each run gets its own directory "<nanoseconds>-<pid>-<tool>" in the log, so runs sort by
// time and concurrent runs never share a file.
static const char scriptTemplate[] = R"(#!/bin/sh
# A fake tool written by the test kit.
log=@LOG@
# Every process of a run carries the log in its environment, so that the test can find what
# is left of it (see FakeToolLog::runningProcesses()).
if [ "$VX_FAKE_TOOL_LOG" != "$log" ]; then
    VX_FAKE_TOOL_LOG=$log exec "$0" "$@"
fi
responses=@RESPONSES@
call="$log/$(date +%s%N)-$$-@NAME@"
mkdir -p "$call"
for arg in "$@"; do printf '%s\0' "$arg"; done > "$call/argv"
pwd -P > "$call/cwd"
n=0
i=1
while [ -f "$responses/$i/pattern" ]; do
    pat=$(cat "$responses/$i/pattern")
    case "$*" in
        $pat) n=$i; break ;;
    esac
    i=$((i + 1))
done
r="$responses/$n"
mode=$(cat "$r/stdin" 2>/dev/null || echo 0)
: > "$call/stdin"
if [ "$mode" = all ]; then
    cat > "$call/stdin"
else
    k=0
    while [ "$k" -lt "$mode" ] && { IFS= read -r line || [ -n "$line" ]; }; do
        printf '%s\n' "$line" >> "$call/stdin"
        k=$((k + 1))
    done
fi
cat "$r/stdout" 2>/dev/null
cat "$r/stderr" >&2 2>/dev/null
delay=$(cat "$r/delay" 2>/dev/null || echo 0)
# The pause ends with the tool, however the tool is ended; a tool ended before the pause could
# arm that leaves the pause a parent of another pid, and then it does not begin.
if [ "$delay" != 0 ]; then
    if command -v setpriv >/dev/null 2>&1; then
        setpriv --pdeathsig KILL sh -c '[ "$PPID" = "$1" ] && exec sleep "$2"' pause "$$" "$delay"
    else
        sleep "$delay"
    fi
fi
code=$(cat "$r/exit" 2>/dev/null || echo 0)
printf '%s\n' "$code" > "$call/exit"
exit "$code"
)";

// The paths are made absolute because they are written into the script, which may be started from
// another working directory. The tool becomes valid only once the directories, the script and the
// default response have been written.
FakeTool::FakeTool(const QString &path, const QString &logDirectory)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_logDirectory(QFileInfo(logDirectory).absoluteFilePath())
    , m_responseDirectory(m_path + QLatin1String(".responses"))
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()) || !QDir().mkpath(m_logDirectory)) {
        qWarning() << "FakeTool: cannot make the directories for" << m_path;
        return;
    }
    QString script = QString::fromUtf8(scriptTemplate);
    script.replace(QLatin1String("@LOG@"), shellQuoted(m_logDirectory));
    script.replace(QLatin1String("@RESPONSES@"), shellQuoted(m_responseDirectory));
    script.replace(QLatin1String("@NAME@"), name());
    if (!writeFile(m_path, script.toUtf8()))
        return;
    // A newly written file is not executable, so the script could not be started without this.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Response 0 is the one the script falls back to when no rule matches. It has no pattern file,
    // as the search starts at 1.
    m_valid = writeResponse(m_responseDirectory + QLatin1String("/0"), Response());
}

QString FakeTool::name() const
{
    return QFileInfo(m_path).fileName();
}

bool FakeTool::writeResponse(const QString &directory, const Response &response)
{
    if (!QDir().mkpath(directory))
        return false;
    const QDir dir(directory);
    // A negative count makes the script read its input to the end. Zero reads nothing, and a
    // positive count stops after that many lines or at the end of the input.
    const QByteArray stdinMode
        = response.stdinLines < 0 ? QByteArray("all") : QByteArray::number(response.stdinLines);
    return writeFile(dir.filePath(QLatin1String("stdout")), response.standardOutput)
        && writeFile(dir.filePath(QLatin1String("stderr")), response.standardError)
        && writeFile(dir.filePath(QLatin1String("exit")), QByteArray::number(response.exitCode))
        && writeFile(dir.filePath(QLatin1String("stdin")), stdinMode)
        && writeFile(dir.filePath(QLatin1String("delay")),
            response.delaySeconds > 0 ? QByteArray::number(response.delaySeconds) : "0");
}

void FakeTool::setDefaultResponse(const Response &response)
{
    // The script reads its response files anew at each run, so a change applies from the next call
    // without rewriting the script.
    writeResponse(m_responseDirectory + QLatin1String("/0"), response);
}

void FakeTool::setDefaultOutput(const QByteArray &standardOutput, int exitCode)
{
    Response response;
    response.standardOutput = standardOutput;
    response.exitCode = exitCode;
    setDefaultResponse(response);
}

// Rules are tried in the order they were added and the first match wins, so a specific pattern
// must come before a general one. The pattern is a shell case pattern for all arguments joined by
// blanks: "list *" matches the call with list and target.
void FakeTool::addResponse(const QString &argumentsPattern, const Response &response)
{
    const QString directory = m_responseDirectory + QLatin1Char('/') + QString::number(++m_ruleCount);
    writeResponse(directory, response);
    // The pattern file is written last: the script stops at the first rule without one.
    writeFile(directory + QLatin1String("/pattern"), argumentsPattern.toUtf8());
}

void FakeTool::addOutput(const QString &argumentsPattern, const QByteArray &standardOutput,
    int exitCode)
{
    Response response;
    response.standardOutput = standardOutput;
    response.exitCode = exitCode;
    addResponse(argumentsPattern, response);
}

void FakeTool::clearResponses()
{
    // Rules are removed from the highest number down, so the remaining ones stay without a gap,
    // where the script would stop searching.
    for (int i = m_ruleCount; i >= 1; --i)
        QDir(m_responseDirectory + QLatin1Char('/') + QString::number(i)).removeRecursively();
    // Numbering must start at 1 again, because the script finds no rule if number 1 is missing.
    m_ruleCount = 0;
    setDefaultResponse(Response());
}

QList<FakeToolCall> FakeTool::calls() const
{
    // Calls are selected by file name alone, so tools of the same name in different directories
    // that share a log are returned together.
    return FakeToolLog(m_logDirectory).calls(name());
}

QStringList FakeTool::commandLines() const
{
    return FakeToolLog(m_logDirectory).commandLines(name());
}

FakeToolLog::FakeToolLog(const QString &directory)
    : m_directory(directory)
{
}

QList<FakeToolCall> FakeToolLog::calls(const QString &tool) const
{
    QList<FakeToolCall> result;
    const QDir dir(m_directory);
    // The names start with the time in nanoseconds, all of the same width for centuries.
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        // Only the first two dashes separate fields, so a tool name may contain more:
        // "1700-42-arm-gdb" gives the tool "arm-gdb". Entries without both dashes are skipped.
        const int first = entry.indexOf(QLatin1Char('-'));
        const int second = entry.indexOf(QLatin1Char('-'), first + 1);
        if (first <= 0 || second <= first)
            continue;
        FakeToolCall call;
        call.tool = entry.mid(second + 1);
        if (!tool.isEmpty() && call.tool != tool)
            continue;
        const QString callDir = dir.filePath(entry) + QLatin1Char('/');
        QByteArray argv = readFile(callDir + QLatin1String("argv"));
        // Each argument ends with a null byte. The last one is dropped because split() would
        // otherwise add an empty argument at the end.
        if (argv.endsWith('\0'))
            argv.chop(1);
        // A call without arguments leaves an empty file, while a single empty argument leaves one
        // null byte. Both are empty after the chop, so the file size decides between no argument
        // and one empty argument.
        if (!argv.isEmpty() || QFileInfo(callDir + QLatin1String("argv")).size() > 0) {
            for (const QByteArray &arg : argv.split('\0'))
                call.arguments.append(QString::fromLocal8Bit(arg));
        }
        call.workingDirectory = QString::fromLocal8Bit(readFile(callDir + QLatin1String("cwd")).trimmed());
        call.standardInput = readFile(callDir + QLatin1String("stdin"));
        const QByteArray exitCode = readFile(callDir + QLatin1String("exit")).trimmed();
        // The script writes its exit code just before it ends, so an empty or missing file means
        // that the run is still going or was ended early. The code is then -1.
        call.finished = !exitCode.isEmpty();
        call.exitCode = call.finished ? exitCode.toInt() : -1;
        result.append(call);
    }
    return result;
}

QList<qint64> FakeToolLog::runningProcesses() const
{
    QList<qint64> pids;
    // The null byte at the end keeps a log in /tmp/a from matching /tmp/ab. The directory must be
    // spelled as the script has it, which is the absolute path.
    const QByteArray marker = "VX_FAKE_TOOL_LOG=" + QFile::encodeName(m_directory) + '\0';
    const QStringList entries = QDir(QLatin1String("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString proc = QLatin1String("/proc/") + entry;
        // A zombie has ended; only its parent has yet to collect it.
        const QByteArray stat = readFile(proc + QLatin1String("/stat"));
        // The program name stands in parentheses and may itself contain blanks or parentheses, so
        // the state letter is found two places after the last closing one. If the process has gone
        // meanwhile, the text is empty, the position is 1 and the entry is skipped.
        const int state = stat.lastIndexOf(')') + 2;
        if (state <= 1 || state >= stat.size() || stat.at(state) == 'Z')
            continue;
        // The added null byte lets the first variable match as well, since the search wants one
        // before the name. An unreadable environment is empty and matches nothing.
        const QByteArray environment = '\0' + readFile(proc + QLatin1String("/environ"));
        if (environment.contains(QByteArray('\0' + marker)))
            pids.append(pid);
    }
    return pids;
}

QStringList FakeToolLog::commandLines(const QString &tool) const
{
    QStringList lines;
    // Joining loses the argument boundaries: one argument "a b" and the two arguments "a" and "b"
    // give the same line. Use calls() where that matters.
    for (const FakeToolCall &call : calls(tool))
        lines.append(call.arguments.join(QLatin1Char(' ')));
    return lines;
}

void FakeToolLog::clear()
{
    const QDir dir(m_directory);
    // Only the run directories go. The responses lie beside each tool, so the tools keep answering
    // as before.
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(dir.filePath(entry)).removeRecursively();
}

} // namespace TestKit
