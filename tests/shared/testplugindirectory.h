#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace TestKit {

// A temporary plugin directory: description files and copies of the test plugin libraries
// (tests/shared/plugins), each copy under the plugin's own name so that it loads separately.
class TestPluginDirectory
{
public:
    enum Library { WellFormed, BadVerification, NoInstance, NoLibrary };

    TestPluginDirectory();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

    // Writes NAME.pluginspec (version 1.0.0 unless given) with the given dependencies
    // ("Name" or "Name:version") and copies the library. Returns false with a warning on
    // failure.
    bool addPlugin(const QString &name, const QStringList &dependencies = QStringList(),
                   Library library = WellFormed, const QString &extraXml = QString());
    // Writes a description file with arbitrary contents.
    bool addSpecFile(const QString &fileName, const QByteArray &contents);

    // Where the built test plugin libraries are.
    static QString builtLibraryPath(Library library);

private:
    QTemporaryDir m_dir;
};

} // namespace TestKit
