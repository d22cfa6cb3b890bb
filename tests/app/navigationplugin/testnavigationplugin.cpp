// Offers the navigation pane "Test Pane", a line edit, from the object pool. With
// VX_TEST_NAVIGATION_TWIN set, also "Test Pane Twin", another factory under the same id.

#include <core/inavigationwidgetfactory.h>
#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>
#include <modulix/pluginmanager.h>

#include <QLineEdit>

namespace {

// One factory class serves both panes: a constructor flag picks the title, the sort priority and
// the widget's object name, while the id and the key sequence are the same for both. The plugin
// holds the two instances as members and pools them by address in initializePlugin, so its
// destructor has to take them out again before the members go.
class TestPaneFactory : public Core::INavigationWidgetFactory
{
public:
    explicit TestPaneFactory(bool twin = false) : m_twin(twin) { }

    QString navigationTitle() const override
    {
        return m_twin ? QStringLiteral("Test Pane Twin") : QStringLiteral("Test Pane");
    }
    int sortPriority() const override { return m_twin ? 150 : 100; }
    Core::Id factoryId() const override { return Core::Id("Test Pane"); }
    QKeySequence activationSequence() const override { return QKeySequence(QStringLiteral("Ctrl+Shift+F8")); }
    Core::NavigationPaneContent createPaneContent() override
    {
        // Each call makes a new line edit without a parent; the factory keeps no pointer to it.
        Core::NavigationPaneContent content;
        auto edit = new QLineEdit;
        edit->setObjectName(
            m_twin ? QStringLiteral("TestPaneTwinView") : QStringLiteral("TestPaneView"));
        content.widget = edit;
        return content;
    }

private:
    bool m_twin;
};

class TestNavigationPlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    ~TestNavigationPlugin() override
    {
        if (m_twinPooled)
            Modulix::PluginManager::removeObject(&m_twin);
        Modulix::PluginManager::removeObject(&m_factory);
    }
    bool initializePlugin(const QStringList &, QString *) override
    {
        Modulix::PluginManager::addObject(&m_factory);
        // Remembered in a member, so that the destructor removes the twin exactly when it was
        // added, without asking the environment a second time.
        m_twinPooled = qEnvironmentVariableIsSet("VX_TEST_NAVIGATION_TWIN");
        if (m_twinPooled)
            Modulix::PluginManager::addObject(&m_twin);
        return true;
    }
    void allPluginsInitialized() override { }

private:
    TestPaneFactory m_factory;
    TestPaneFactory m_twin { true };
    bool m_twinPooled = false;
};

} // namespace

MODULIX_EXPORT_PLUGIN(TestNavigationPlugin)

#include "testnavigationplugin.moc"
