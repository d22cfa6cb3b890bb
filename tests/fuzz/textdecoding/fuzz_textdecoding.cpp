// The bytes of a text file as the editors decode them: the form found in them (byte order mark,
// line ends), then the text in that codec and in the defaults a user can choose. Text that
// decoded without an error is encoded again; in UTF-8 with one kind of line end it must give
// the same bytes back, as a file read and saved unchanged keeps its bytes.

#include "fuzzing.h"

#include <utils/textfileformat.h>

#include <QTextCodec>

#include <cstdio>
#include <cstdlib>

using Utils::TextFileFormat;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzzing::bytes(data, size);
    const TextFileFormat detected = TextFileFormat::detect(bytes);
    static const QList<QTextCodec *> codecs { nullptr, QTextCodec::codecForName("UTF-8"),
        QTextCodec::codecForName("UTF-16"), QTextCodec::codecForName("ISO-8859-1"),
        QTextCodec::codecForName("Shift-JIS") };
    for (QTextCodec *codec : codecs) {
        TextFileFormat format = detected;
        if (!format.codec)
            format.codec = codec ? codec : QTextCodec::codecForName("UTF-8");
        QString text;
        const bool clean = format.decode(bytes, &text);
        bool encoded = false;
        const QByteArray again = format.encode(text, &encoded);
        const bool oneKindOfLineEnd = !bytes.contains('\r');
        if (clean && encoded && oneKindOfLineEnd && !format.hasUtf8Bom && !detected.codec
            && format.codec->name() == "UTF-8" && again != bytes) {
            fprintf(stderr, "UTF-8 text did not encode to its own bytes\n");
            abort();
        }
    }
    return 0;
}
