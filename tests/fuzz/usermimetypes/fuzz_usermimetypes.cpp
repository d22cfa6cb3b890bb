// The user-modified MIME types file ("modifiedmimetypes.xml" in the user resource directory):
// reading it, applying it to loaded definitions, detecting with the result, and writing it
// back, which keeps an unreadable file aside.

#include "fuzzing.h"

#include <core/magicrulematcher.h>
#include <core/mimedatabase.h>
#include <core/mimetype.h>
#include <modulix/pluginmanager.h>

#include <QBuffer>
#include <QSettings>

namespace {

QString s_userFile;

// The types the seeds override, with globs and magic of their own.
const char kDefinitions[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/plain">
    <comment>Plain text</comment>
    <glob pattern="*.txt"/>
  </mime-type>
  <mime-type type="application/xml">
    <sub-class-of type="text/plain"/>
    <glob pattern="*.xml"/>
    <magic priority="50"><match type="string" value="&lt;?xml" offset="0"/></magic>
  </mime-type>
  <mime-type type="text/x-csrc">
    <sub-class-of type="text/plain"/>
    <glob pattern="*.c"/>
    <glob pattern="*.C" case-sensitive="true"/>
  </mime-type>
  <mime-type type="image/png">
    <glob pattern="*.png"/>
    <magic priority="50"><match type="string" value="\x89PNG" offset="0"/></magic>
  </mime-type>
</mime-info>
)";

// What must survive a write and a read: the types in their order with their globs and rules.
QString summary(const QList<Core::MimeType> &types)
{
    QStringList lines;
    for (const Core::MimeType &type : types) {
        int rules = 0;
        for (const auto &matcher : type.magicRuleMatchers())
            rules += matcher->magicRules().size();
        lines << QStringLiteral("%1 globs=%2 rules=%3")
                     .arg(type.type())
                     .arg(Core::MimeDatabase::fromGlobPatterns(type.globPatterns())
                              .join(QLatin1Char(';')))
                     .arg(rules);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    // The user resource directory follows the user settings file.
    new Modulix::PluginManager;
    const QString settings = Fuzzing::scratchDirectory() + QLatin1String("/config/Veltranix.ini");
    Modulix::PluginManager::setSettings(new QSettings(settings, QSettings::IniFormat));
    const QString directory = Core::MimeDatabase::userModifiedMimeTypesDirectory();
    QDir().mkpath(directory);
    s_userFile = directory + QLatin1String("modifiedmimetypes.xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzzing::bytes(data, size);
    QFile::remove(s_userFile + QLatin1String(".bak"));
    if (!Fuzzing::writeFile(s_userFile, input))
        return 0;

    const QList<Core::MimeType> stored = Core::MimeDatabase::readUserModifiedMimeTypes();
    for (const Core::MimeType &type : stored)
        type.matchesData(input);

    QByteArray definitions(kDefinitions);
    QBuffer buffer(&definitions);
    buffer.open(QIODevice::ReadOnly);
    Core::MimeDatabase db;
    QString error;
    if (!db.addMimeTypes(&buffer, &error))
        abort(); // the fixed definitions above must always load
    db.syncUserModifiedMimeTypes();
    db.findByData(input);
    db.findByData(QByteArray("<?xml version=\"1.0\"?><a/>"));
    db.findByName(QLatin1String("main.c"));
    db.findByName(QLatin1String("notes.txt"));
    db.allFiltersString();

    // Writing back what could be read keeps an unreadable file as ".bak" and replaces it; what
    // was written must read back the same, or the user's overrides are lost at the next start.
    if (!Core::MimeDatabase::writeUserModifiedMimeTypes(stored, &error))
        return 0;
    const QList<Core::MimeType> reread = Core::MimeDatabase::readUserModifiedMimeTypes();
    if (summary(reread) != summary(stored)) {
        fprintf(stderr, "written:\n%s\nread back:\n%s\n", qPrintable(summary(stored)),
            qPrintable(summary(reread)));
        abort();
    }
    return 0;
}
