// Offers the navigation pane "Test Pane", a line edit, from the object pool.

#include <core/inavigationwidgetfactory.h>
#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>
#include <modulix/pluginmanager.h>

#include <QLineEdit>

namespace {

class TestPaneFactory : public Core::INavigationWidgetFactory
{
public:
    QString navigationTitle() const override { return QStringLiteral("Test Pane"); }
    int sortPriority() const override { return 100; }
    Core::Id factoryId() const override { return Core::Id("Test Pane"); }
    QKeySequence activationSequence() const override { return QKeySequence(QStringLiteral("Ctrl+Shift+F8")); }
    Core::NavigationPaneContent createPaneContent() override
    {
        Core::NavigationPaneContent content;
        auto edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("TestPaneView"));
        content.widget = edit;
        return content;
    }
};

class TestNavigationPlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    ~TestNavigationPlugin() override
    {
        Modulix::PluginManager::removeObject(&m_factory);
    }
    bool initializePlugin(const QStringList &, QString *) override
    {
        Modulix::PluginManager::addObject(&m_factory);
        return true;
    }
    void allPluginsInitialized() override { }

private:
    TestPaneFactory m_factory;
};

} // namespace

MODULIX_EXPORT_PLUGIN(TestNavigationPlugin)

#include "testnavigationplugin.moc"
