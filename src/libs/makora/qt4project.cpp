/*
 * Represents a qmake project as a tree of nodes under one root, and answers file and node queries
 * by flattening that tree afresh on each call.
 */
#include "qt4project.h"

#include "qt4profilenode.h"

#include <QFileInfo>

namespace Makora {

// The root is built from m_proFilePath, so that member must stay declared before m_root.
Qt4Project::Qt4Project(const QString &proFilePath)
    : m_proFilePath(QFileInfo(proFilePath).absoluteFilePath())
    , m_root(new Qt4ProFileNode(m_proFilePath))
{
}

Qt4Project::~Qt4Project() = default;

QString Qt4Project::displayName() const
{
    // Only the last suffix is cut: /p/app.v2.pro is shown as app.v2.
    return QFileInfo(m_proFilePath).completeBaseName();
}

QString Qt4Project::projectDirectory() const
{
    return QFileInfo(m_proFilePath).absolutePath();
}

QStringList Qt4Project::files() const
{
    QStringList result;
    for (const Qt4ProFileNode *node : allProFiles()) {
        result.append(node->path());
        result.append(node->addedFiles());
    }
    return result;
}

// Appends a node before its children, so a root R with children A and B, where A has child C,
// gives R, A, C, B.
static void collect(Qt4ProFileNode *node, QList<Qt4ProFileNode *> *nodes)
{
    nodes->append(node);
    for (Qt4ProFileNode *sub : node->subProjects())
        collect(sub, nodes);
}

QList<Qt4ProFileNode *> Qt4Project::allProFiles() const
{
    QList<Qt4ProFileNode *> nodes;
    collect(m_root.get(), &nodes);
    return nodes;
}

QList<Qt4ProFileNode *> Qt4Project::applicationProFiles() const
{
    QList<Qt4ProFileNode *> result;
    for (Qt4ProFileNode *node : allProFiles()) {
        if (node->projectType() == ApplicationTemplate)
            result.append(node);
    }
    return result;
}

} // namespace Makora
