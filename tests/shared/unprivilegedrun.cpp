/*
 * Repeats the running test function in a child process that setpriv starts under another user id,
 * and judges the result from the child's exit status and its printed output. The child gets a
 * fresh home directory, which lasts until rerunWithoutRoot() returns. Every way out fills the
 * report, so the caller can show why a run failed.
 */
#include "unprivilegedrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace TestKit {

static const uid_t nobodyId = 65534;

bool isRoot()
{
    const uid_t rootId = 0;
    return ::geteuid() == rootId;
}

bool rerunWithoutRoot(QString *report)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        *report = QStringLiteral("setpriv (util-linux) is needed to run this case without root");
        return false;
    }
    QTemporaryDir home;
    // QTemporaryDir makes a directory that only its owner may enter, here root, so the child could
    // not use it without the change of owner.
    if (!home.isValid()
        || ::chown(QFile::encodeName(home.path()).constData(), nobodyId, nobodyId) != 0
        || ::chmod(QFile::encodeName(home.path()).constData(), 0700) != 0) {
        *report = QStringLiteral("cannot prepare a home directory for the user nobody");
        return false;
    }
    // Qt Test takes "function:row" as an argument and runs just that row; without a data tag the
    // function name alone is passed.
    QString target = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        target += QLatin1Char(':') + QString::fromLocal8Bit(QTest::currentDataTag());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited values may point into directories of root that the child cannot write to.
    for (const char *name : { "HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" })
        env.insert(QLatin1String(name), home.path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(setpriv,
        { QStringLiteral("--reuid=%1").arg(nobodyId), QStringLiteral("--regid=%1").arg(nobodyId),
            QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), target });
    if (!child.waitForFinished(120000)) {
        // waitForFinished() also returns false when setpriv could not start. Killing and waiting
        // again ends a slow child before its home directory is removed.
        child.kill();
        child.waitForFinished();
        *report = QStringLiteral("the run without root did not end: ") + child.errorString();
        return false;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    *report = QStringLiteral("run as nobody (exit code %1):\n%2").arg(child.exitCode()).arg(output);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return false;
    // A child that skipped the function, or did not find it, passed nothing.
    const QRegularExpression passed(QStringLiteral("^PASS   : \\S+::%1\\(")
                                        .arg(QRegularExpression::escape(
                                            QString::fromLatin1(QTest::currentTestFunction()))),
        QRegularExpression::MultilineOption);
    // For a function readOnly this needs a line such as "PASS   : Suite::readOnly(". The bracket
    // keeps readOnlyDir from matching, and the multiline option lets ^ match at each line, so the
    // PASS line of initTestCase does not count.
    return passed.match(output).hasMatch();
}

} // namespace TestKit
