// The parts of the core interface that need no main window: settings scopes and the two
// resource directories.

#include <core/icore.h>
#include <modulix/pluginmanager.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

// init() and cleanup() run around each test function, so each one starts with an empty temporary
// directory and two settings objects whose files are named but not yet written.
class tst_ICore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void settingsScopes();
    void resourcePath();
    void userResourcePathIsCreatedOnce();
    void userResourcePathThatCannotBeCreated();

private:
    QTemporaryDir *m_dir = nullptr;
    Modulix::PluginManager *m_pluginManager = nullptr;
    // The plugin manager is given this pointer but does not own it, so cleanup() deletes it.
    QSettings *m_userSettings = nullptr;
    // Belongs to the plugin manager once init() has handed it over, so cleanup() must not delete
    // it as well.
    QSettings *m_systemSettings = nullptr;
};

void tst_ICore::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_pluginManager = new Modulix::PluginManager;
    m_userSettings = new QSettings(
        m_dir->filePath(QLatin1String("config/Veltranix.ini")), QSettings::IniFormat);
    m_systemSettings = new QSettings(
        m_dir->filePath(QLatin1String("system/Veltranix.ini")), QSettings::IniFormat);
    Modulix::PluginManager::setSettings(m_userSettings);
    Modulix::PluginManager::setGlobalSettings(m_systemSettings);
}

void tst_ICore::cleanup()
{
    delete m_pluginManager; // takes the system settings with it
    delete m_userSettings;
    // Last, because a QSettings object with unsaved changes writes its file when it is destroyed,
    // and both files lie in this directory.
    delete m_dir;
}

void tst_ICore::settingsScopes()
{
    QCOMPARE(ICore::settings(), m_userSettings);
    QCOMPARE(ICore::settings(QSettings::UserScope), m_userSettings);
    QCOMPARE(ICore::settings(QSettings::SystemScope), m_systemSettings);
    // Every scope but the user's means the system settings.
    QCOMPARE(ICore::settings(QSettings::Scope(7)), m_systemSettings);
}

void tst_ICore::resourcePath()
{
    const QString path = ICore::resourcePath();
    // cdUp() gives the expected path without a ".." segment: /opt/app/bin leads to
    // /opt/app/share/veltranix.
    QDir appDir(QCoreApplication::applicationDirPath());
    QVERIFY(appDir.cdUp());
    QCOMPARE(path, appDir.absolutePath() + QLatin1String("/share/veltranix"));
    QVERIFY(!path.contains(QLatin1String("..")));
    QVERIFY(!path.contains(QLatin1Char('\\')));
}

void tst_ICore::userResourcePathIsCreatedOnce()
{
    // The directory sits beside the user settings file. Its parent, config, does not exist yet
    // either, so one call has to create both levels.
    const QString expected = m_dir->filePath(QLatin1String("config/veltranix"));
    QVERIFY(!QFileInfo::exists(expected));

    QCOMPARE(ICore::userResourcePath(), expected);
    QVERIFY(QFileInfo(expected).isDir());

    // A later call finds the directory and leaves its contents alone.
    QFile marker(expected + QLatin1String("/marker"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    QCOMPARE(ICore::userResourcePath(), expected);
    QVERIFY(marker.exists());
}

void tst_ICore::userResourcePathThatCannotBeCreated()
{
    // A plain file where the directory should be: creation fails whoever runs the test.
    QVERIFY(QDir().mkpath(m_dir->filePath(QLatin1String("config"))));
    const QString blocked = m_dir->filePath(QLatin1String("config/veltranix"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const QByteArray warning = "could not create \"" + blocked.toUtf8() + '"';
    // Each ignoreMessage() covers one warning and must precede the call that prints it.
    // Registering it twice shows that the second call tries again and warns again, while both
    // still return the path.
    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    QCOMPARE(ICore::userResourcePath(), blocked);
    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    QCOMPARE(ICore::userResourcePath(), blocked);
    QVERIFY(QFileInfo(blocked).isFile());
}

// A QCoreApplication is enough here, and applicationDirPath() in resourcePath() needs one.
QTEST_GUILESS_MAIN(tst_ICore)

#include "tst_icore.moc"
