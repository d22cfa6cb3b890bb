#pragma once

#include "makora_global.h"

#include <buildora/project.h>

namespace Makora {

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

private:
    QString m_proFilePath;
};

} // namespace Makora
