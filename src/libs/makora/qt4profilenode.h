#pragma once

#include "makora_global.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Makora {

class Qt4BuildConfiguration;

enum Qt4ProjectType {
    InvalidProject = 0,
    ApplicationTemplate = 1,
    LibraryTemplate = 2,
    ScriptTemplate = 3,
    AuxTemplate = 4,
    SubDirsTemplate = 5
};

// The qmake variables a node can be asked for (variableValue()).
enum Qt4Variable {
    DefinesVar = 1,
    IncludePathVar,
    CppFlagsVar,
    SourceVar,
    ExactResourceVar,
    UiDirVar,
    MocDirVar,
    PkgConfigVar,
    PrecompiledHeaderVar,
    LibDirectoriesVar,
    ConfigVar,
    AndroidArchVar, // 12: the Android ABIs the project builds for ("armeabi-v7a", "x86")
    QtVar,
    QmlImportPathVar,
    Makefile,
    ObjectExt,
    ObjectsDir,
    VersionVar,
    TargetExtVar,
    TargetVersionExtVar,
    StaticLibExtensionVar,
    ShLibExtensionVar
};

// Where the product of a node goes.
struct MAKORA_EXPORT TargetInformation
{
    bool valid = false;
    QString target;
    QString buildDir;
    QString workingDir;
    QString executable;
};

// One .pro file of a qmake project, with the sub-projects below it. A node owns its
// sub-nodes.
class MAKORA_EXPORT Qt4ProFileNode
{
public:
    explicit Qt4ProFileNode(const QString &proFilePath, Qt4ProjectType type = ApplicationTemplate);
    ~Qt4ProFileNode();

    QString path() const { return m_path; }
    Qt4ProjectType projectType() const { return m_type; }

    TargetInformation targetInformation() const { return m_targetInformation; }
    void setTargetInformation(const TargetInformation &info) { m_targetInformation = info; }

    // The node's build directory; the .pro file's directory unless set, for any build
    // configuration.
    QString buildDir(Qt4BuildConfiguration *bc = nullptr) const;
    void setBuildDir(const QString &directory) { m_buildDir = directory; }

    QStringList variableValue(Qt4Variable variable) const { return m_values.value(variable); }
    void setVariableValue(Qt4Variable variable, const QStringList &values);

    // Adds files to the project (fileType 0: unspecified); false when none was new.
    bool addFiles(const QStringList &filePaths, int fileType = 0);
    QStringList addedFiles() const { return m_addedFiles; }

    // Takes ownership.
    void addSubProject(Qt4ProFileNode *node);
    QList<Qt4ProFileNode *> subProjects() const { return m_subProjects; }

private:
    Q_DISABLE_COPY(Qt4ProFileNode)

    QString m_path;
    Qt4ProjectType m_type;
    TargetInformation m_targetInformation;
    QString m_buildDir;
    QHash<int, QStringList> m_values;
    QList<Qt4ProFileNode *> m_subProjects;
    QStringList m_addedFiles;
};

} // namespace Makora
