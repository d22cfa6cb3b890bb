#pragma once

#include "utils_global.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QTextCodec;
QT_END_NAMESPACE

namespace Utils {

// The form of a text file on disk: its codec, whether it starts with a UTF-8 byte order mark and
// its line terminator. Reading detects the form, writing reproduces it, so a file that is read
// and written back unchanged keeps its bytes.
class UTILS_EXPORT TextFileFormat
{
public:
    enum LineTerminationMode { LFLineTerminator, CRLFLineTerminator };
    enum ReadResult { ReadSuccess = 0, ReadEncodingError = 1, ReadIOError = 2 };

    TextFileFormat();

    // The form found in the first bytes of a file: byte order marks and the first line end.
    // The codec is only set when a byte order mark names it.
    static TextFileFormat detect(const QByteArray &data);

    // Decodes with this format's codec, drops the byte order mark and turns CRLF into LF.
    // False when some bytes are not valid in the codec (they are replaced in the result).
    bool decode(const QByteArray &data, QString *target) const;

    // Reads fileName; the codec comes from a byte order mark, else defaultCodec (UTF-8 when
    // null). format receives what was found. On ReadEncodingError the text is still delivered
    // (with replacement characters) and decodingErrorSample holds the start of the raw bytes.
    static ReadResult readFile(const QString &fileName, const QTextCodec *defaultCodec,
        QString *plainText, TextFileFormat *format, QString *errorString,
        QByteArray *decodingErrorSample = nullptr);
    static ReadResult readFile(const QString &fileName, const QTextCodec *defaultCodec,
        QStringList *plainTextList, TextFileFormat *format, QString *errorString,
        QByteArray *decodingErrorSample = nullptr);

    // Encodes with this format and writes atomically (Utils::FileSaver). Text that the codec
    // cannot represent is refused rather than written with replacement characters.
    bool writeFile(const QString &fileName, QString plainText, QString *errorString) const;
    // ok turns false when some characters have no form in the codec.
    QByteArray encode(QString plainText, bool *ok = nullptr) const;

    LineTerminationMode lineTerminationMode;
    bool hasUtf8Bom;
    const QTextCodec *codec;
};

} // namespace Utils
