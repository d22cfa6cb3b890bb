/*
 * Holds the data of one .pro file, which callers fill in through setters, and the tree of nodes
 * below it.
 */
#include "qt4profilenode.h"

#include <QFileInfo>

namespace Makora {

Qt4ProFileNode::Qt4ProFileNode(const QString &proFilePath, Qt4ProjectType type)
    : m_path(QFileInfo(proFilePath).absoluteFilePath())
    , m_type(type)
{
}

Qt4ProFileNode::~Qt4ProFileNode()
{
    // Each child deletes its own children in turn, so deleting the root frees the whole tree.
    qDeleteAll(m_subProjects);
}

QString Qt4ProFileNode::buildDir(Qt4BuildConfiguration *bc) const
{
    Q_UNUSED(bc)
    return m_buildDir.isEmpty() ? QFileInfo(m_path).absolutePath() : m_buildDir;
}

void Qt4ProFileNode::setVariableValue(Qt4Variable variable, const QStringList &values)
{
    // Replaces earlier values of the variable.
    m_values.insert(int(variable), values);
}

bool Qt4ProFileNode::addFiles(const QStringList &filePaths, int fileType)
{
    Q_UNUSED(fileType)
    bool added = false;
    for (const QString &path : filePaths) {
        // Paths are compared as plain text, so two spellings of one file count as two files.
        if (!m_addedFiles.contains(path)) {
            m_addedFiles.append(path);
            added = true;
        }
    }
    return added;
}

void Qt4ProFileNode::addSubProject(Qt4ProFileNode *node)
{
    if (node && !m_subProjects.contains(node))
        m_subProjects.append(node);
}

} // namespace Makora
