// Pipes, sockets and devices under a name an editor serves ("*.vxe"), in the running program:
// none is handed to the editor, which would read a pipe for good and a device without end. The
// user is told why, on the command line and in File > Recent Files alike, and the program stays
// at the user's hand. Nor is an auto-save copy past the text limit loaded in place of its file.

#include <veltranixprocess.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

namespace {

bool makeSocket(const QString &fileName)
{
    const QByteArray native = QFile::encodeName(fileName);
    sockaddr_un address = {};
    if (size_t(native.size()) >= sizeof address.sun_path)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    address.sun_family = AF_UNIX;
    std::copy(native.constData(), native.constData() + native.size(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class tst_EditorSpecialFiles : public QObject
{
    Q_OBJECT

private slots:
    void refusedWithAReason_data();
    void refusedWithAReason();
    void oversizedAutoSaveCopyIsNotLoaded();
};

void tst_EditorSpecialFiles::refusedWithAReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("route");
    for (const char *kind : { "fifo", "socket", "link to /dev/zero" }) {
        for (const char *route : { "command line", "recent files" })
            QTest::newRow(qPrintable(QString("%1, %2").arg(kind, route))) << kind << route;
    }
}

void tst_EditorSpecialFiles::refusedWithAReason()
{
    QFETCH(QString, kind);
    QFETCH(QString, route);
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    // The settings directory is short enough for a socket's name.
    const QString name = QDir(app.settingsPath()).filePath("special.vxe");
    const auto makeSpecial = [&kind, &name] {
        if (kind == "fifo")
            return ::mkfifo(QFile::encodeName(name).constData(), 0600) == 0;
        if (kind == "socket")
            return makeSocket(name);
        return QFile::link("/dev/zero", name);
    };

    if (route == "command line") {
        QVERIFY(makeSpecial());
        QVERIFY2(app.start({ name }), qPrintable(app.errorString()));
    } else {
        // The list keeps regular files only when it is read; the name takes another kind of
        // file while the program runs.
        {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
            settings.setValue("RecentFiles/Files", QStringList { name });
            settings.setValue("RecentFiles/EditorIds", QStringList { "TestEditorPlugin.Editor" });
        }
        QVERIFY2(app.start(), qPrintable(app.errorString()));
        QVERIFY(QFile::remove(name));
        QVERIFY(makeSpecial());
        // The entry's text is a path: it is chosen from the open menus with the keyboard.
        QVERIFY2(app.pressKeys("Alt+F"), qPrintable(app.errorString()));
        QTRY_VERIFY(!app.popupMenuItems().isEmpty());
        QVERIFY2(app.choosePopupMenuItem("Recent Files"), qPrintable(app.errorString()));
        QTRY_VERIFY(app.popupMenuItems().size() == 3);
        QVERIFY2(app.choosePopupMenuItem(QDir::toNativeSeparators(name)),
            qPrintable(app.errorString()));
    }
    QVERIFY2(app.waitForModalDialog("Cannot Open File"), qPrintable(app.errorString()));
    QCOMPARE(app.modalDialog().value("text").toString(),
        "Cannot open the file:\n" + QDir::toNativeSeparators(name)
            + " is not a regular file (a pipe, socket or device).");
    QVERIFY2(app.answerDialog("Ok"), qPrintable(app.errorString()));
    QTRY_VERIFY(!app.hasModalDialog());

    // No editor came, and the program still answers the user.
    const WidgetLocator edits
        = WidgetLocator::mainWindow().named("TestEditorPlugin.Edit").includingHidden();
    QCOMPARE(app.findWidgets(edits).size(), 0);
    QCOMPARE(app.windowTitle(), QString("Veltranix"));
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

void tst_EditorSpecialFiles::oversizedAutoSaveCopyIsNotLoaded()
{
    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_EDITOR_PLUGIN_DIR);
    const QString name = QDir(app.settingsPath()).filePath("notes.vxe");
    const QString copyName = name + ".autosave";
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("small\n");
        // 300 MB that take no room on the disk, and newer than the file.
        QFile copy(copyName);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        QVERIFY(copy.resize(qint64(300) * 1000 * 1000));
        QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addSecs(60),
            QFileDevice::FileModificationTime));
    }
    QVERIFY2(app.start({ name }), qPrintable(app.errorString()));
    const WidgetLocator edit = WidgetLocator::mainWindow().named("TestEditorPlugin.Edit");
    QTRY_VERIFY(app.exists(edit));
    QCOMPARE(app.property(edit, "plainText").toString(), QString("small\n"));
    QCOMPARE(app.windowTitle(), QString("notes.vxe - Veltranix"));
    // The copy stays for the user to look at.
    QVERIFY(QFile::exists(copyName));
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_EditorSpecialFiles)

#include "tst_editorspecialfiles.moc"
