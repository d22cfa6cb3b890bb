#pragma once

// Shared by the fuzz targets. Each target defines the two libFuzzer entry points:
//   extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);   once per process
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// and must leave no state behind between inputs that changes how the next one is read.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace Fuzzing {

// Warnings about broken input are expected by the thousand and only slow the run down; fatal
// messages still abort, so libFuzzer records them as crashes.
inline void quietenMessages()
{
    if (!qEnvironmentVariableIsEmpty("VX_FUZZ_VERBOSE"))
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtFatalMsg) {
            fprintf(stderr, "%s\n", qPrintable(msg));
            abort();
        }
    });
}

// The arguments of the application object, which must outlive it.
inline void applicationArguments(int *argc, char ***argv, int **appArgc, char ***appArgv)
{
    static int s_argc = 1;
    static char s_name[] = "fuzz";
    static char *s_argv[] = { s_name, nullptr };
    if (argc && *argc > 0)
        s_argv[0] = (*argv)[0];
    *appArgc = &s_argc;
    *appArgv = s_argv;
}

// The application object the readers expect (the SQL driver plugins, QKeySequence), headless.
inline void initApplication(int *argc, char ***argv)
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    quietenMessages();
    int *appArgc = nullptr;
    char **appArgv = nullptr;
    applicationArguments(argc, argv, &appArgc, &appArgv);
    new QGuiApplication(*appArgc, appArgv); // lives for the whole process
}

// A scratch directory that lives for the whole process. In memory where the system has such a
// folder: the readers save atomically, and a sync to a real disk per input would allow only a
// few inputs a second.
inline QString scratchDirectory()
{
    static const QString base = QFileInfo(QLatin1String("/dev/shm")).isWritable()
        ? QStringLiteral("/dev/shm")
        : QDir::tempPath();
    static QTemporaryDir dir(base + QLatin1String("/vx-fuzz-XXXXXX"));
    return dir.path();
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

inline bool writeFile(const QString &fileName, const QByteArray &contents)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(contents) == contents.size();
}

// Reads a value through as its users do, down to the last entry of every list and map in it.
inline void touchValue(const QVariant &value, int depth = 0)
{
    if (depth > 100)
        return;
    switch (value.userType()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        for (const QVariant &item : value.toList())
            touchValue(item, depth + 1);
        break;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            touchValue(it.value(), depth + 1);
        break;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            touchValue(it.value(), depth + 1);
        break;
    }
    default:
        value.toString();
        value.toByteArray();
        value.toInt();
        break;
    }
}

} // namespace Fuzzing
