// Ant's output as the Java compiler parser reads it, line by line from both streams. Every task
// it makes is an error with a line of -1 or more and a trimmed description.

#include "fuzzing.h"

#include <android/javaparser.h>
#include <buildora/task.h>

using Android::Internal::JavaParser;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLocal8Bit(Fuzzing::bytes(data, size));
    JavaParser parser;
    parser.setProjectFiles({ QStringLiteral("/home/user/demo/android/src/org/demo/Main.java"),
        QStringLiteral("Main.java") });
    QObject::connect(&parser, &Buildora::IOutputParser::addTask, [](const Buildora::Task &task) {
        if (task.type != Buildora::Task::Error || task.line < -1
            || task.description != task.description.trimmed()
            || !task.file.contains(QLatin1String(".java")))
            abort();
    });
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        i % 2 ? parser.stdError(lines.at(i)) : parser.stdOutput(lines.at(i));
    return 0;
}
