#include "generatedfile.h"

#include <utils/filesaver.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSharedData>

namespace Core {

class GeneratedFilePrivate : public QSharedData
{
public:
    QString path;
    QByteArray contents;
    Id editorId;
    bool binary = false;
    GeneratedFile::Attributes attributes;
};

GeneratedFile::GeneratedFile()
    : d(new GeneratedFilePrivate)
{
}

GeneratedFile::GeneratedFile(const QString &path)
    : d(new GeneratedFilePrivate)
{
    d->path = QDir::cleanPath(path);
}

GeneratedFile::GeneratedFile(const GeneratedFile &other) = default;

GeneratedFile &GeneratedFile::operator=(const GeneratedFile &other) = default;

GeneratedFile::~GeneratedFile() = default;

QString GeneratedFile::path() const
{
    return d->path;
}

void GeneratedFile::setPath(const QString &path)
{
    d->path = QDir::cleanPath(path);
}

QString GeneratedFile::contents() const
{
    return QString::fromUtf8(d->contents.constData());
}

void GeneratedFile::setContents(const QString &contents)
{
    d->contents = contents.toUtf8();
}

QByteArray GeneratedFile::binaryContents() const
{
    return d->contents;
}

void GeneratedFile::setBinaryContents(const QByteArray &contents)
{
    d->contents = contents;
}

bool GeneratedFile::isBinary() const
{
    return d->binary;
}

void GeneratedFile::setBinary(bool binary)
{
    d->binary = binary;
}

Id GeneratedFile::editorId() const
{
    return d->editorId;
}

void GeneratedFile::setEditorId(const Id &id)
{
    d->editorId = id;
}

GeneratedFile::Attributes GeneratedFile::attributes() const
{
    return d->attributes;
}

void GeneratedFile::setAttributes(Attributes attributes)
{
    d->attributes = attributes;
}

bool GeneratedFile::write(QString *errorMessage) const
{
    const QFileInfo info(d->path);
    const QDir dir = info.absoluteDir();
    if (!dir.exists() && !dir.mkpath(dir.absolutePath())) {
        *errorMessage
            = QCoreApplication::translate("BaseFileWizard", "Unable to create the directory %1.")
                  .arg(QDir::toNativeSeparators(dir.absolutePath()));
        return false;
    }
    // The saver would write through a link to wherever it points.
    if (info.isSymLink()) {
        *errorMessage = QCoreApplication::translate(
            "BaseFileWizard", "Cannot write file %1: it is a symbolic link.")
                            .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
        return false;
    }
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    if (!d->binary)
        mode |= QIODevice::Text;
    Utils::FileSaver saver(d->path, mode);
    saver.write(d->contents);
    return saver.finalize(errorMessage);
}

} // namespace Core
