// Two file wizards for the end-to-end tests: each writes one "*.vxe" file into the chosen folder
// and opens it in an editor (the test editor plugin serves that type).

#include <core/basefilewizardparameters.h>
#include <core/generatedfile.h>
#include <core/standardfilewizard.h>
#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>
#include <modulix/pluginmanager.h>

namespace TestKit {
namespace Internal {

// Two wizards of one class differ only in their parameters and in the fixed text they produce. The
// wizard itself writes nothing: it returns a description of the file, with path, contents and
// attributes, and the base class's users act on it. The plugin owns both wizards as members and
// lends their addresses to the object pool from initializePlugin until its destructor.
class TextFileWizard : public Core::StandardFileWizard
{
public:
    TextFileWizard(const Core::BaseFileWizardParameters &parameters, const QString &contents)
        : Core::StandardFileWizard(parameters)
        , m_contents(contents)
    {
    }

protected:
    QList<Core::GeneratedFile> generateFilesInDirectory(
        const QString &path, const QString &name, QString *) const override
    {
        // The suffix is passed apart from the name, so a typed "tale" ends up as tale.vxe in the
        // given path.
        Core::GeneratedFile file(buildFileName(path, name, QLatin1String("vxe")));
        file.setContents(m_contents);
        // Without this attribute the file would not be marked for opening in an editor.
        file.setAttributes(Core::GeneratedFile::OpenInEditorAttribute);
        return { file };
    }

private:
    QString m_contents;
};

// Fills the parameter set for either wizard. The strings are read as Latin-1, so other characters
// would come out wrong.
static Core::BaseFileWizardParameters parameters(const char *id, const char *name,
    const char *category, const char *displayCategory, const char *description)
{
    Core::BaseFileWizardParameters p(Core::IWizard::FileWizard);
    p.setId(QLatin1String(id));
    p.setDisplayName(QLatin1String(name));
    p.setCategory(QLatin1String(category));
    p.setDisplayCategory(QLatin1String(displayCategory));
    p.setDescription(QLatin1String(description));
    p.setFlags(Core::IWizard::PlatformIndependent);
    return p;
}

class TestWizardPlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    TestWizardPlugin()
        : m_story(parameters("B.Story", "Story File", "T.Stories", "Stories",
                      "Creates a story.\nIt starts at the beginning."),
            QLatin1String("once upon a time\n"))
        , m_note(parameters("A.Note", "Note File", "T.Notes", "Notes", "Creates a note."),
              QLatin1String("remember\n"))
    {
    }
    ~TestWizardPlugin() override
    {
        Modulix::PluginManager::removeObject(&m_story);
        Modulix::PluginManager::removeObject(&m_note);
    }

    bool initializePlugin(const QStringList &, QString *) override
    {
        // The story goes in first although its id and its category both sort after the note's, so
        // a list in pool order can be told from a sorted one.
        Modulix::PluginManager::addObject(&m_story);
        Modulix::PluginManager::addObject(&m_note);
        return true;
    }
    void allPluginsInitialized() override { }

private:
    TextFileWizard m_story;
    TextFileWizard m_note;
};

} // namespace Internal
} // namespace TestKit

MODULIX_EXPORT_PLUGIN(TestKit::Internal::TestWizardPlugin)

#include "testwizardplugin.moc"
