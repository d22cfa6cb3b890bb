#pragma once

#include "idocument.h"

#include <utils/textfileformat.h>

#include <QByteArray>

QT_BEGIN_NAMESPACE
class QTextCodec;
QT_END_NAMESPACE

namespace Core {

class TextDocumentPrivate;

// Base for documents that are plain text files: remembers the codec, the UTF-8 byte order mark
// and the line terminator found when reading and writes text back in that form.
class CORE_EXPORT TextDocument : public IDocument
{
    Q_OBJECT

public:
    explicit TextDocument(QObject *parent = nullptr);
    ~TextDocument() override;

    Utils::TextFileFormat format() const;
    const QTextCodec *codec() const;
    void setCodec(const QTextCodec *codec);
    void switchUtf8Bom();

    // The last read found bytes that are not valid in the codec.
    bool hasDecodingError() const;
    QByteArray decodingErrorSample() const;

    Utils::TextFileFormat::ReadResult read(
        const QString &fileName, QStringList *plainTextList, QString *errorString);
    Utils::TextFileFormat::ReadResult read(
        const QString &fileName, QString *plainText, QString *errorString);

    // Writing text that was read with decoding errors in the codec that failed would replace
    // the undecodable bytes for good, so it is refused until another codec is chosen.
    bool write(const QString &fileName, const QString &data, QString *errorMessage) const;
    bool write(const QString &fileName, const Utils::TextFileFormat &format, const QString &data,
        QString *errorMessage) const;

private:
    TextDocumentPrivate *d;
};

} // namespace Core
