/*
 * Converts between the bytes of a text file and a QString with plain LF line ends, remembering
 * what is needed to write the same form again. Reading runs detect() on the raw bytes, fills in a
 * codec if no byte order mark named one, and then calls decode(). Writing runs encode() and hands
 * the finished bytes to FileSaver. Byte order marks are skipped and added here by hand, so the
 * codecs are told to leave headers alone in both directions.
 */
#include "textfileformat.h"

#include "filesaver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextCodec>

namespace Utils {

namespace {

const char utf8Bom[] = "\xef\xbb\xbf";

// Byte order marks of the wide codecs, longest first so UTF-32LE is not taken for UTF-16LE.
struct WideBom
{
    const char *bytes;
    // Stored explicitly because the UTF-32 marks contain zero bytes, at which a plain C string
    // would end.
    int size;
    const char *codecName;
};

const WideBom wideBoms[] = {
    { "\xff\xfe\x00\x00", 4, "UTF-32LE" },
    { "\x00\x00\xfe\xff", 4, "UTF-32BE" },
    { "\xff\xfe", 2, "UTF-16LE" },
    { "\xfe\xff", 2, "UTF-16BE" },
};

// Finds the mark by the codec's name. Null for a null codec and for codecs outside the table, such
// as UTF-8, whose mark is tracked by hasUtf8Bom.
const WideBom *wideBomForCodec(const QTextCodec *codec)
{
    if (!codec)
        return nullptr;
    for (const WideBom &bom : wideBoms) {
        if (codec->name() == bom.codecName)
            return &bom;
    }
    return nullptr;
}

// The number of bytes decode() has to skip. It is 0 when the data does not really start with the
// mark, so data without one loses no text.
int bomSize(const TextFileFormat &format, const QByteArray &data)
{
    if (format.hasUtf8Bom && data.startsWith(utf8Bom))
        return 3;
    if (const WideBom *bom = wideBomForCodec(format.codec)) {
        if (data.startsWith(QByteArray(bom->bytes, bom->size)))
            return bom->size;
    }
    return 0;
}

const int errorSampleSize = 16 * 1024;

} // anonymous namespace

// A null codec means that none has been chosen yet; decode() and encode() then use UTF-8.
TextFileFormat::TextFileFormat()
    : lineTerminationMode(LFLineTerminator)
    , hasUtf8Bom(false)
    , codec(nullptr)
{
}

TextFileFormat TextFileFormat::detect(const QByteArray &data)
{
    TextFileFormat result;
    if (data.isEmpty())
        return result;
    if (data.startsWith(utf8Bom)) {
        result.hasUtf8Bom = true;
        result.codec = QTextCodec::codecForName("UTF-8");
    } else {
        for (const WideBom &bom : wideBoms) {
            if (data.startsWith(QByteArray(bom.bytes, bom.size))) {
                result.codec = QTextCodec::codecForName(bom.codecName);
                break;
            }
        }
    }
    // The first line end decides; for the wide codecs the CR sits one or three bytes earlier,
    // which the look-back below does not see, so they keep LF unless a narrow CR precedes.
    const int newLine = data.indexOf('\n');
    // In UTF-16 the CR sits two bytes back: in FF FE 0D 00 0A 00 the LF is at index 4 and the CR
    // at index 2, so the second test selects CRLF. The index checks keep the look-back inside the
    // data.
    if (newLine > 0 && data.at(newLine - 1) == '\r')
        result.lineTerminationMode = CRLFLineTerminator;
    else if (newLine > 1 && result.codec && wideBomForCodec(result.codec)
        && data.at(newLine - 2) == '\r')
        result.lineTerminationMode = CRLFLineTerminator;
    return result;
}

bool TextFileFormat::decode(const QByteArray &data, QString *target) const
{
    const QTextCodec *useCodec = codec ? codec : QTextCodec::codecForName("UTF-8");
    const int skip = bomSize(*this, data);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    *target = useCodec->toUnicode(data.constData() + skip, data.size() - skip, &state);
    if (lineTerminationMode == CRLFLineTerminator)
        target->replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // remainingChars catches a character cut off at the end of the data, such as a final E2 82 in
    // UTF-8, which does not count as invalid by itself.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// format must not be null; the other output pointers may be. format is set before decoding, so it
// is also filled on ReadEncodingError, but it stays untouched on ReadIOError.
TextFileFormat::ReadResult TextFileFormat::readFile(const QString &fileName,
    const QTextCodec *defaultCodec, QString *plainText, TextFileFormat *format,
    QString *errorString, QByteArray *decodingErrorSample)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorString)
            *errorString
                = QCoreApplication::translate("Utils::TextFileFormat", "Cannot read %1: %2")
                      .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return ReadIOError;
    }
    const QByteArray data = file.readAll();
    // readAll() returns whatever it got, so a read that broke off midway shows only in error().
    if (file.error() != QFileDevice::NoError) {
        if (errorString)
            *errorString
                = QCoreApplication::translate("Utils::TextFileFormat", "Cannot read %1: %2")
                      .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return ReadIOError;
    }
    TextFileFormat detected = detect(data);
    if (!detected.codec)
        detected.codec = defaultCodec ? defaultCodec : QTextCodec::codecForName("UTF-8");
    *format = detected;
    QString text;
    const bool ok = detected.decode(data, &text);
    if (plainText)
        *plainText = text;
    if (ok) {
        if (decodingErrorSample)
            decodingErrorSample->clear();
        return ReadSuccess;
    }
    if (decodingErrorSample)
        *decodingErrorSample = data.left(errorSampleSize);
    if (errorString)
        *errorString
            = QCoreApplication::translate("Utils::TextFileFormat", "%1 could not be decoded as %2.")
                  .arg(QDir::toNativeSeparators(fileName),
                      QString::fromLatin1(detected.codec->name()));
    return ReadEncodingError;
}

// Delivers the whole text as a single list entry, also after an encoding error. After an I/O error
// the list is empty.
TextFileFormat::ReadResult TextFileFormat::readFile(const QString &fileName,
    const QTextCodec *defaultCodec, QStringList *plainTextList, TextFileFormat *format,
    QString *errorString, QByteArray *decodingErrorSample)
{
    QString text;
    const ReadResult result
        = readFile(fileName, defaultCodec, &text, format, errorString, decodingErrorSample);
    if (plainTextList) {
        plainTextList->clear();
        if (result != ReadIOError)
            plainTextList->append(text);
    }
    return result;
}

QByteArray TextFileFormat::encode(QString plainText, bool *ok) const
{
    const QTextCodec *useCodec = codec ? codec : QTextCodec::codecForName("UTF-8");
    // Expects bare LF line ends, as decode() delivers them in this mode; a CR already in front of
    // an LF would be doubled.
    if (lineTerminationMode == CRLFLineTerminator)
        plainText.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QByteArray data;
    if (hasUtf8Bom && useCodec->mibEnum() == 106)
        data.append(utf8Bom);
    else if (const WideBom *bom = wideBomForCodec(useCodec))
        data.append(bom->bytes, bom->size);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    data.append(useCodec->fromUnicode(plainText.constData(), plainText.size(), &state));
    if (ok)
        *ok = state.invalidChars == 0;
    return data;
}

bool TextFileFormat::writeFile(
    const QString &fileName, QString plainText, QString *errorString) const
{
    bool encoded = true;
    // Encoding comes before the file is opened, so text that the codec cannot represent leaves the
    // existing file as it was.
    const QByteArray data = encode(plainText, &encoded);
    if (!encoded) {
        if (errorString)
            *errorString = QCoreApplication::translate("Utils::TextFileFormat",
                "%1 cannot be written as %2: some characters have no form in that encoding.")
                               .arg(QDir::toNativeSeparators(fileName),
                                   QString::fromLatin1(codec ? codec->name() : "UTF-8"));
        return false;
    }
    FileSaver saver(fileName, QIODevice::WriteOnly);
    if (!saver.hasError())
        saver.write(data);
    QString error;
    // Called even when opening or writing failed, because its result and message are what the
    // caller gets.
    const bool ok = saver.finalize(&error);
    if (!ok && errorString)
        *errorString = error;
    return ok;
}

} // namespace Utils
