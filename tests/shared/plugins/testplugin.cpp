// A plugin that records every call the plugin manager makes. One library is copied under several
// plugin names; each copy is loaded separately and logs under its own name.
//
// The log is the application property "testplugin.log" (a string list of "Name:event"), and,
// when the environment variable VX_TESTPLUGIN_LOG names a file, also one line per event there
// (for tests that run the host program as a separate process).
// Behaviour is steered by string-list application properties holding plugin names:
//   "testplugin.failInit"       initializePlugin() fails with "failed on purpose"
//   "testplugin.autoRelease"    three auto-released objects are pooled ("Name.auto1".."3")
//   "testplugin.asyncShutdown"  prepareShutdown() finishes asynchronously
// A remote command whose options hold "-testplugin-quit" quits the application.

#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>
#include <modulix/pluginspec.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QVariant>

namespace {

void appendLog(const QString &entry)
{
    QStringList log = qApp->property("testplugin.log").toStringList();
    log << entry;
    qApp->setProperty("testplugin.log", log);
    const QString logFile = qEnvironmentVariable("VX_TESTPLUGIN_LOG");
    if (!logFile.isEmpty()) {
        QFile f(logFile);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(entry.toUtf8() + '\n');
    }
}

bool steered(const char *property, const QString &name)
{
    return qApp->property(property).toStringList().contains(name);
}

class TestPlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    TestPlugin()
    {
        qApp->setProperty("testplugin.constructed",
                          qApp->property("testplugin.constructed").toInt() + 1);
    }

    ~TestPlugin() override { log(QLatin1String("delete")); }

    bool initializePlugin(const QStringList &arguments, QString *errorString) override
    {
        log(QLatin1String("initialize"));
        qApp->setProperty(("testplugin.arguments." + m_name).toUtf8().constData(), arguments);
        if (steered("testplugin.failInit", m_name)) {
            *errorString = QLatin1String("failed on purpose");
            return false;
        }
        if (steered("testplugin.autoRelease", m_name)) {
            for (int i = 1; i <= 3; ++i) {
                auto obj = new QObject;
                obj->setObjectName(m_name + QLatin1String(".auto") + QString::number(i));
                const QString objName = obj->objectName();
                connect(obj, &QObject::destroyed, [objName] {
                    appendLog(objName + QLatin1String(":destroyed"));
                });
                addAutoReleasedObject(obj);
            }
        }
        return true;
    }

    void allPluginsInitialized() override { log(QLatin1String("allPluginsInitialized")); }

    bool initializeLater() override
    {
        log(QLatin1String("initializeLater loop=")
            + QString::number(QThread::currentThread()->loopLevel()));
        return true;
    }

    int prepareShutdown() override
    {
        log(QLatin1String("prepareShutdown"));
        if (steered("testplugin.asyncShutdown", m_name)) {
            QTimer::singleShot(30, this, [this] {
                log(QLatin1String("asynchronousShutdownFinished"));
                emit asynchronousShutdownFinished();
            });
            return AsynchronousShutdown;
        }
        return SynchronousShutdown;
    }

    void handleRemoteCommand(const QStringList &options, const QStringList &arguments) override
    {
        log(QLatin1String("remote ") + options.join(QLatin1Char(',')) + QLatin1Char('|')
            + arguments.join(QLatin1Char(',')));
        if (options.contains(QLatin1String("-testplugin-quit")))
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    void log(const QString &event)
    {
        if (pluginSpec())
            m_name = pluginSpec()->name();
        appendLog(m_name + QLatin1Char(':') + event);
    }

    QString m_name = QLatin1String("?");
};

} // namespace

#if defined(TESTPLUGIN_BAD_VERIFICATION)
extern "C" Q_DECL_EXPORT const char *qt_plugin_query_verification_data()
{
    return "pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=4.8.2\ndebug=false\n"
           "buildkey=i386 windows msvc-2010 full-config";
}
extern "C" Q_DECL_EXPORT QObject *qt_plugin_instance()
{
    // Must never be reached: the loader refuses the library before asking for the plugin.
    qApp->setProperty("testplugin.badInstanceCreated", true);
    return new TestPlugin;
}
#elif defined(TESTPLUGIN_NO_INSTANCE)
extern "C" Q_DECL_EXPORT const char *qt_plugin_query_verification_data()
{
    return MODULIX_PLUGIN_VERIFICATION_DATA;
}
#else
MODULIX_EXPORT_PLUGIN(TestPlugin)
#endif

#include "testplugin.moc"
