#include "task.h"

namespace Buildora {

Task::Task(TaskType type, const QString &description, const QString &file, int line,
    Core::Id category)
    : type(type)
    , description(description)
    , file(file)
    , line(line)
    , category(category)
{
}

} // namespace Buildora
