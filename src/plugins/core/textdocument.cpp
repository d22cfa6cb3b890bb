#include "textdocument.h"

#include "editormanager/editormanager.h"

#include <QDir>
#include <QTextCodec>

namespace Core {

class TextDocumentPrivate
{
public:
    Utils::TextFileFormat m_format;
    Utils::TextFileFormat::ReadResult m_lastReadResult = Utils::TextFileFormat::ReadSuccess;
    QByteArray m_decodingErrorSample;
    // The codec the last read failed with; null after a clean read.
    const QTextCodec *m_failedCodec = nullptr;
};

TextDocument::TextDocument(QObject *parent)
    : IDocument(parent)
    , d(new TextDocumentPrivate)
{
    setCodec(EditorManager::defaultTextCodec());
}

TextDocument::~TextDocument()
{
    delete d;
}

Utils::TextFileFormat TextDocument::format() const
{
    return d->m_format;
}

const QTextCodec *TextDocument::codec() const
{
    return d->m_format.codec;
}

void TextDocument::setCodec(const QTextCodec *codec)
{
    d->m_format.codec = codec;
}

void TextDocument::switchUtf8Bom()
{
    d->m_format.hasUtf8Bom = !d->m_format.hasUtf8Bom;
}

bool TextDocument::hasDecodingError() const
{
    return d->m_lastReadResult == Utils::TextFileFormat::ReadEncodingError;
}

QByteArray TextDocument::decodingErrorSample() const
{
    return d->m_decodingErrorSample;
}

Utils::TextFileFormat::ReadResult TextDocument::read(
    const QString &fileName, QStringList *plainTextList, QString *errorString)
{
    d->m_lastReadResult = Utils::TextFileFormat::readFile(
        fileName, codec(), plainTextList, &d->m_format, errorString, &d->m_decodingErrorSample);
    d->m_failedCodec = hasDecodingError() ? d->m_format.codec : nullptr;
    return d->m_lastReadResult;
}

Utils::TextFileFormat::ReadResult TextDocument::read(
    const QString &fileName, QString *plainText, QString *errorString)
{
    d->m_lastReadResult = Utils::TextFileFormat::readFile(
        fileName, codec(), plainText, &d->m_format, errorString, &d->m_decodingErrorSample);
    d->m_failedCodec = hasDecodingError() ? d->m_format.codec : nullptr;
    return d->m_lastReadResult;
}

bool TextDocument::write(const QString &fileName, const QString &data, QString *errorMessage) const
{
    return write(fileName, format(), data, errorMessage);
}

bool TextDocument::write(const QString &fileName, const Utils::TextFileFormat &format,
    const QString &data, QString *errorMessage) const
{
    // The reader put replacement characters where bytes did not decode; writing them back in
    // the codec that failed would lose the original bytes without a word.
    if (d->m_failedCodec && format.codec == d->m_failedCodec) {
        if (errorMessage) {
            // The file that did not decode is the document's own, also when an auto-save
            // copy or a new name is being written.
            const QString undecodable = this->fileName().isEmpty() ? fileName : this->fileName();
            *errorMessage = tr("The file %1 could not be decoded as %2. Saving it in that "
                               "encoding would destroy the undecodable parts; choose another "
                               "encoding first.")
                                .arg(QDir::toNativeSeparators(undecodable),
                                    QString::fromLatin1(
                                        format.codec ? format.codec->name() : QByteArray("UTF-8")));
        }
        return false;
    }
    return format.writeFile(fileName, data, errorMessage);
}

} // namespace Core
