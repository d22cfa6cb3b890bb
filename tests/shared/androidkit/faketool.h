#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace TestKit {

// One run of a fake tool, as its log recorded it.
struct FakeToolCall
{
    QString tool;             // the file name of the fake tool
    QStringList arguments;
    QString workingDirectory; // canonical
    QByteArray standardInput; // what the tool read (see FakeTool::Response::stdinLines)
    bool finished = false;    // false while it still runs (or when it was killed)
    int exitCode = -1;
};

// The runs of every fake tool that logs into one directory, oldest first.
class FakeToolLog
{
public:
    explicit FakeToolLog(const QString &directory);

    QString directory() const { return m_directory; }
    // Every run, or those of the tool with that file name.
    QList<FakeToolCall> calls(const QString &tool = QString()) const;
    // The argument lists of those runs, each joined by blanks: handy in QCOMPARE.
    QStringList commandLines(const QString &tool = QString()) const;
    // The processes of every run that still live: the tools and whatever they started (Linux).
    QList<qint64> runningProcesses() const;
    void clear();

private:
    QString m_directory;
};

// A stand-in for an outside program: a shell script that logs its arguments, working directory
// and standard input, prints canned output and ends with a chosen exit code. The answers can be
// changed between runs; each run looks them up afresh.
class FakeTool
{
public:
    struct Response
    {
        QByteArray standardOutput;
        QByteArray standardError;
        int exitCode = 0;
        // How much standard input the tool reads: that many lines, or everything up to the
        // end (-1). A tool that reads to the end waits until its caller closes the channel.
        int stdinLines = 0;
        // Seconds to wait after printing, before ending (fractions allowed).
        double delaySeconds = 0;
    };

    // Writes the executable script at path (the directory is made) and its answer files beside
    // it in "<path>.responses". The runs are logged into logDirectory.
    FakeTool(const QString &path, const QString &logDirectory);

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    QString name() const;

    // The answer for runs no rule matches (empty output, exit code 0 until set).
    void setDefaultResponse(const Response &response);
    void setDefaultOutput(const QByteArray &standardOutput, int exitCode = 0);
    // Rules are tried in the order they were added; the first whose pattern, a shell glob over
    // the arguments joined by blanks ("-s * shell getprop ro.build.version.sdk"), matches wins.
    void addResponse(const QString &argumentsPattern, const Response &response);
    void addOutput(const QString &argumentsPattern, const QByteArray &standardOutput,
        int exitCode = 0);
    void clearResponses();

    QList<FakeToolCall> calls() const;
    QStringList commandLines() const;

private:
    bool writeResponse(const QString &directory, const Response &response);

    QString m_path;
    QString m_logDirectory;
    QString m_responseDirectory;
    int m_ruleCount = 0;
    bool m_valid = false;
};

} // namespace TestKit
