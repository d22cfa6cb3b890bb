// Throughput of the runner's device-log reader under a flood of 1,000,000 log lines, half of
// them of the followed process: once on chunks in memory, once read from a process's pipe as
// the runner reads "adb logcat".

#include <android/androidrunner.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using Android::Internal::AndroidRunner;

static const int LineCount = 1000000;

static QByteArray flood()
{
    QByteArray text;
    text.reserve(LineCount * 48);
    for (int i = 0; i < LineCount; ++i) {
        text += (i % 2) ? "I/Other   (  999): somebody else's line " : "I/Qt      ( 4242): line ";
        text += QByteArray::number(i);
        text += (i % 3) ? "\n" : "\r\n";
    }
    return text;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray text = flood();

    // In memory, in chunks of the size a pipe read gives.
    QElapsedTimer timer;
    timer.start();
    QByteArray buffer;
    qint64 passed = 0;
    for (int at = 0; at < text.size(); at += 65536) {
        buffer += text.mid(at, 65536);
        passed += AndroidRunner::takeProcessLogLines(&buffer, 4242).size();
    }
    const double memoryMs = timer.nsecsElapsed() / 1e6;
    std::printf("in memory: %d lines (%lld passed on) in %.1f ms: %.0f lines/s, %.1f MB/s\n",
        LineCount, passed, memoryMs, LineCount / (memoryMs / 1000), text.size() / 1e3 / memoryMs);

    // From a pipe, read on every output notification.
    QTemporaryDir dir;
    QFile file(dir.filePath(QLatin1String("logcat.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return 1;
    file.close();
    QProcess logcat;
    buffer.clear();
    passed = 0;
    QObject::connect(&logcat, &QProcess::readyReadStandardOutput, [&] {
        buffer += logcat.readAllStandardOutput();
        passed += AndroidRunner::takeProcessLogLines(&buffer, 4242).size();
    });
    QObject::connect(&logcat, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &app,
        &QCoreApplication::quit);
    timer.start();
    logcat.start(QLatin1String("cat"), { file.fileName() });
    app.exec();
    const double pipeMs = timer.nsecsElapsed() / 1e6;
    std::printf("from a pipe: %d lines (%lld passed on) in %.1f ms: %.0f lines/s\n", LineCount,
        passed, pipeMs, LineCount / (pipeMs / 1000));
    return passed == LineCount / 2 ? 0 : 1;
}
