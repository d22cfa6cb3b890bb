// What adb prints to the runner: a device's process list ("adb shell ps") and the device log
// ("adb logcat"), fed in chunks as the log arrives. The first input byte picks the process id
// the log is filtered by and where the chunks are cut.

#include "fuzzing.h"

#include <android/androidrunner.h>

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using Android::Internal::AndroidRunner;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int cut = data[0];

    const qint64 pid = AndroidRunner::findProcessId(input.split('\n'), "org.example.demo");
    if (pid < -1)
        std::abort();
    AndroidRunner::findProcessId(input.split('\n'), "gdbserver");

    // The same text in chunks gives the same lines as in one piece.
    QByteArray whole = input;
    const QList<QByteArray> expected = AndroidRunner::takeProcessLogLines(&whole, cut);
    QByteArray buffer;
    QList<QByteArray> lines;
    const int step = cut + 1;
    for (int at = 0; at < input.size(); at += step) {
        buffer += input.mid(at, step);
        lines += AndroidRunner::takeProcessLogLines(&buffer, cut);
    }
    if (lines != expected || buffer != whole)
        std::abort();
    for (const QByteArray &line : lines) {
        if (!line.endsWith('\n') || line.count('\n') != 1)
            std::abort();
    }
    return 0;
}
