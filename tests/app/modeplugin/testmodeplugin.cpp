// Adds the mode "TestMode.Mode" ("Test Mode"), placed after Edit, whose widget is a text view
// named "TestModeView" with a context of its own.

#include <core/imode.h>
#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>
#include <modulix/pluginmanager.h>

#include <QPlainTextEdit>

namespace {

class TestMode : public Core::IMode
{
public:
    TestMode()
    {
        auto view = new QPlainTextEdit;
        view->setObjectName(QStringLiteral("TestModeView"));
        setWidget(view);
        setContext(Core::Context("TestMode.Context"));
        setDisplayName(QStringLiteral("Test Mode"));
        setId(Core::Id("TestMode.Mode"));
        setPriority(10);
    }
    ~TestMode() override { delete widget(); }
};

class TestModePlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    ~TestModePlugin() override { Modulix::PluginManager::removeObject(&m_mode); }
    bool initializePlugin(const QStringList &, QString *) override
    {
        Modulix::PluginManager::addObject(&m_mode);
        return true;
    }
    void allPluginsInitialized() override { }

private:
    TestMode m_mode;
};

} // namespace

MODULIX_EXPORT_PLUGIN(TestModePlugin)

#include "testmodeplugin.moc"
