// MIME definition XML, as plugins and the user hand it in: the reader, then every way of
// matching a name, a file and a buffer against whatever types it produced.

#include "fuzzing.h"

#include <core/mimedatabase.h>
#include <core/mimeglobpattern.h>
#include <core/mimetype.h>

#include <QBuffer>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString s_dataFile;

// Buffers that real detection sees: empty, text, XML, a script, an ELF header, binary noise.
const QByteArray &sampleData(int i)
{
    static const QByteArray samples[] = {
        QByteArray(),
        QByteArray("hello world\n"),
        QByteArray("<?xml version=\"1.0\"?>\n<root/>\n"),
        QByteArray("#!/bin/sh\necho hi\n"),
        QByteArray("\x7f"
                   "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
            16),
        QByteArray("\0\xff\x10\x80PK\x03\x04\x89PNG\r\n\x1a\n", 16),
    };
    return samples[i];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    s_dataFile = Fuzzing::scratchDirectory() + QLatin1String("/input");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray xml = Fuzzing::bytes(data, size);
    Core::MimeDatabase db;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    if (!db.addMimeTypes(&buffer, &error))
        return 0;

    // Buffers: the input itself (its own magic may well match it) and the samples.
    db.findByData(xml);
    for (int i = 0; i < 6; ++i)
        db.findByData(sampleData(i));

    // Names made from every glob, and a file with the input as content.
    for (const Core::MimeType &type : db.mimeTypes()) {
        for (const Core::MimeGlobPattern &glob : type.globPatterns()) {
            QString name = glob.pattern();
            name.replace(QLatin1Char('*'), QLatin1String("x"));
            name.replace(QLatin1Char('?'), QLatin1String("y"));
            db.findByName(name);
        }
        // Every type the reader registered can be found again by its name.
        if (!db.findByType(type.type())) {
            fprintf(stderr, "registered type \"%s\" not found\n", qPrintable(type.type()));
            abort();
        }
        for (const QString &alias : type.aliases())
            db.findByType(alias);
        db.preferredSuffixByType(type.type());
        type.matchesData(xml);
        type.filterString();
    }
    if (Fuzzing::writeFile(s_dataFile, xml))
        db.findByFile(QFileInfo(s_dataFile));
    db.findByName(QLatin1String("Makefile"));
    db.findByName(QLatin1String("archive.tar.gz"));

    db.allFiltersString();
    db.suffixes();
    QString dump;
    QTextStream stream(&dump);
    db.dump(stream);
    return 0;
}
