#pragma once

#include "core_global.h"
#include "id.h"

#include <QSharedDataPointer>
#include <QString>

namespace Core {

class GeneratedFilePrivate;

// One file that a wizard produces: where it goes, what it holds, how it is opened afterwards.
// Implicitly shared.
class CORE_EXPORT GeneratedFile
{
public:
    enum Attribute {
        OpenInEditorAttribute = 0x01,
        OpenAsProjectAttribute = 0x02,
        // Made by an outside generator: never written by the wizard flow.
        ExternallyGeneratedAttribute = 0x04,
        // The user chose to keep the file that is already there.
        PreserveExistingAttribute = 0x08
    };
    Q_DECLARE_FLAGS(Attributes, Attribute)

    GeneratedFile();
    explicit GeneratedFile(const QString &path);
    GeneratedFile(const GeneratedFile &other);
    GeneratedFile &operator=(const GeneratedFile &other);
    ~GeneratedFile();

    // Stored in clean form: "/" separators, no "." parts, ".." resolved where possible.
    QString path() const;
    void setPath(const QString &path);

    // Text contents (UTF-8 encoded), read up to the first zero byte.
    QString contents() const;
    void setContents(const QString &contents);

    QByteArray binaryContents() const;
    void setBinaryContents(const QByteArray &contents);

    bool isBinary() const;
    void setBinary(bool binary);

    Id editorId() const;
    void setEditorId(const Id &id);

    Attributes attributes() const;
    void setAttributes(Attributes attributes);

    // Creates the missing folders and writes the file atomically; errorMessage must not be null.
    bool write(QString *errorMessage) const;

private:
    QSharedDataPointer<GeneratedFilePrivate> d;
};

// Inside the namespace, so that lookup finds it beside the namespace's other operators.
Q_DECLARE_OPERATORS_FOR_FLAGS(GeneratedFile::Attributes)

} // namespace Core
