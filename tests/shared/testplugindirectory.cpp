/*
 * Fills a temporary directory with what a plugin loader reads: an XML description per plugin and,
 * beside it, a copy of a prebuilt library renamed after the plugin. addPlugin() builds the XML,
 * writes it through addSpecFile() and then copies the file that builtLibraryPath() names. A
 * failure at either step ends the call with a warning.
 */
#include "testplugindirectory.h"

#include <QDebug>
#include <QFile>

namespace TestKit {

TestPluginDirectory::TestPluginDirectory() = default;

QString TestPluginDirectory::builtLibraryPath(Library library)
{
    QString base;
    switch (library) {
    case WellFormed: base = QLatin1String("TestPlugin"); break;
    case BadVerification: base = QLatin1String("BadVerificationPlugin"); break;
    case NoInstance: base = QLatin1String("NoInstancePlugin"); break;
    // addPlugin() returns before asking for this path, so the null string never reaches the copy.
    case NoLibrary: return QString();
    }
    return QLatin1String(VX_TEST_PLUGIN_DIR "/lib") + base + QLatin1String(".so");
}

bool TestPluginDirectory::addSpecFile(const QString &fileName, const QByteArray &contents)
{
    QFile f(m_dir.filePath(fileName));
    if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size()) {
        qWarning() << "cannot write" << f.fileName() << f.errorString();
        return false;
    }
    return true;
}

bool TestPluginDirectory::addPlugin(const QString &name, const QStringList &dependencies,
                                    Library library, const QString &extraXml)
{
    // The name, the dependencies and extraXml go in unescaped, so they must already be valid
    // inside XML.
    QString xml = QString::fromLatin1("<plugin name=\"%1\" version=\"1.0.0\">\n").arg(name);
    if (!dependencies.isEmpty()) {
        xml += QLatin1String("  <dependencyList>\n");
        for (const QString &dep : dependencies) {
            const QStringList parts = dep.split(QLatin1Char(':'));
            // "Base:2.1.0" gives the name Base and version 2.1.0; plain "Base" has no second part
            // and gets 1.0.0.
            xml += QString::fromLatin1("    <dependency name=\"%1\" version=\"%2\"/>\n")
                           .arg(parts.at(0), parts.value(1, QLatin1String("1.0.0")));
        }
        xml += QLatin1String("  </dependencyList>\n");
    }
    xml += extraXml;
    xml += QLatin1String("</plugin>\n");
    if (!addSpecFile(name + QLatin1String(".pluginspec"), xml.toUtf8()))
        return false;
    if (library == NoLibrary)
        return true;
    const QString target = m_dir.filePath(QLatin1String("lib") + name + QLatin1String(".so"));
    // QFile::copy() does not overwrite, so adding the same name twice with a library fails here,
    // after the description has already been replaced.
    if (!QFile::copy(builtLibraryPath(library), target)) {
        qWarning() << "cannot copy" << builtLibraryPath(library) << "to" << target;
        return false;
    }
    return true;
}

} // namespace TestKit
