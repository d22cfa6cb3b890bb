#pragma once

#include "core_global.h"

#include <QString>

namespace Core {

// Announces an own write of a file for the lifetime of the guard, so that the document manager
// does not take it for an outside change.
class CORE_EXPORT FileChangeBlocker
{
public:
    explicit FileChangeBlocker(const QString &fileName);
    ~FileChangeBlocker();

private:
    Q_DISABLE_COPY(FileChangeBlocker)
    const QString m_fileName;
};

} // namespace Core
