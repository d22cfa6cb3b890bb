/*
 * Calls expectFileChange() on construction and unexpectFileChange() on destruction, both with the
 * same file name.
 */
#include "filechangeblocker.h"

#include "documentmanager.h"

namespace Core {

FileChangeBlocker::FileChangeBlocker(const QString &fileName)
    : m_fileName(fileName)
{
    DocumentManager::expectFileChange(fileName);
}

FileChangeBlocker::~FileChangeBlocker()
{
    DocumentManager::unexpectFileChange(m_fileName);
}

} // namespace Core
