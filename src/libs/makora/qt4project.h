#pragma once

#include "makora_global.h"

#include <buildora/project.h>

#include <memory>

namespace Makora {

class Qt4ProFileNode;

// A qmake project, named by its .pro file.
class MAKORA_EXPORT Qt4Project : public Buildora::Project
{
    Q_OBJECT

public:
    explicit Qt4Project(const QString &proFilePath);
    ~Qt4Project() override;

    QString proFilePath() const { return m_proFilePath; }
    QString displayName() const override;
    QString projectDirectory() const override;
    QStringList files() const override;

    // The node of the top .pro file (an application unless set otherwise).
    Qt4ProFileNode *rootQt4ProjectNode() const { return m_root.get(); }
    // Every node, depth first from the root.
    QList<Qt4ProFileNode *> allProFiles() const;
    // The nodes of application sub-projects, in the same order.
    QList<Qt4ProFileNode *> applicationProFiles() const;

private:
    QString m_proFilePath;
    std::unique_ptr<Qt4ProFileNode> m_root;
};

} // namespace Makora
