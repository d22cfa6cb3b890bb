#pragma once

#include "core_global.h"

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

namespace Core {
namespace Internal {

// One external tool: what to run, with which macros, and where its output goes. Read from and
// written to a description file ("externaltool" XML).
class CORE_EXPORT ExternalTool : public QObject
{
    Q_OBJECT

public:
    enum OutputMode { Ignore = 0, ShowInPane = 1, ReplaceSelection = 2 };

    ExternalTool();
    ExternalTool(const ExternalTool &other);
    ~ExternalTool() override;
    ExternalTool &operator=(const ExternalTool &other);
    bool operator==(const ExternalTool &other) const;
    bool operator!=(const ExternalTool &other) const { return !operator==(other); }

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    QString category() const { return m_category; }
    void setCategory(const QString &category) { m_category = category; }
    int order() const { return m_order; }
    QStringList executables() const { return m_executables; }
    void setExecutables(const QStringList &executables) { m_executables = executables; }
    QString arguments() const { return m_arguments; }
    void setArguments(const QString &arguments) { m_arguments = arguments; }
    QString input() const { return m_input; }
    void setInput(const QString &input) { m_input = input; }
    QString workingDirectory() const { return m_workingDirectory; }
    void setWorkingDirectory(const QString &directory) { m_workingDirectory = directory; }
    OutputMode outputMode() const { return m_outputMode; }
    void setOutputMode(OutputMode mode) { m_outputMode = mode; }
    OutputMode errorMode() const { return m_errorMode; }
    void setErrorMode(OutputMode mode) { m_errorMode = mode; }
    bool modifiesDocument() const { return m_modifiesDocument; }
    void setModifiesDocument(bool modifies) { m_modifiesDocument = modifies; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QSharedPointer<ExternalTool> preset() const { return m_preset; }
    void setPreset(const QSharedPointer<ExternalTool> &preset) { m_preset = preset; }

    // A new tool the caller owns, or null with the reason in *errorMessage. fromFile reads only a
    // regular file (also through a link) of at most 16 MiB.
    static ExternalTool *fromXml(
        const QByteArray &xml, QString *errorMessage = nullptr, const QString &locale = QString());
    static ExternalTool *fromFile(const QString &fileName, QString *errorMessage = nullptr,
        const QString &locale = QString());

    // Writes the description to fileName(); false without a file name or on a failed save.
    bool writeToFile(QString *errorMessage = nullptr) const;

private:
    QString m_id;
    QString m_description;
    QString m_displayName;
    QString m_category;
    int m_order = -1;
    QStringList m_executables;
    QString m_arguments;
    QString m_input;
    QString m_workingDirectory;
    OutputMode m_outputMode = ShowInPane;
    OutputMode m_errorMode = ShowInPane;
    bool m_modifiesDocument = false;
    QString m_fileName;
    QSharedPointer<ExternalTool> m_preset;
};

} // namespace Internal
} // namespace Core
