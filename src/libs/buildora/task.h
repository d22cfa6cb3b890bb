#pragma once

#include "buildora_global.h"

#include <core/id.h>

#include <QMetaType>
#include <QString>

namespace Buildora {

// A problem a build reports: an error or warning, optionally at a line of a file.
class BUILDORA_EXPORT Task
{
public:
    enum TaskType { Unknown = 0, Error = 1, Warning = 2 };

    Task() = default;
    Task(TaskType type, const QString &description, const QString &file, int line,
        Core::Id category);

    TaskType type = Unknown;
    QString description;
    QString file;
    int line = -1; // -1: no line
    Core::Id category;
};

} // namespace Buildora

Q_DECLARE_METATYPE(Buildora::Task)
