/*
 * Checks that a save through FileSaver either replaces the target completely or leaves it as it
 * was, and that a failure names its reason. The tests follow one path: construct, write through
 * write() or file(), report a writer's outcome with setResult(), then finalize(), before which the
 * target must not change. Failures come from real conditions, such as a file size limit or a
 * read-only file, and from this program's own fdatasync() and rename(), steered by static flags.
 * Flags, limits and the message handler hold for the whole process, so they are put back before
 * the results are checked. Several tests also list the folder to show that no temporary file stays
 * behind.
 */
#include <unprivilegedrun.h>
#include <utils/filesaver.h>
#include <utils/qtcassert.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Utils;

// Failures a disk gives, injected for the saver's own calls (this program's definitions come
// before the C library's): a sync that fails with EIO, a rename that fails with EBUSY. The
// rename also records what it was asked to move.
static bool s_failSync = false;
// Acts on every rename() that resolves to the definition below, so it is raised just for the
// finalize() under test.
static bool s_failRename = false;
// Set only by a rename that is made to fail; tests clear it first so that no name from an earlier
// case is taken for theirs.
static QString s_renamedFrom;

// C linkage and the exact signature let this definition take the place of the library's.
extern "C" int fdatasync(int fd)
{
    if (s_failSync) {
        errno = EIO;
        return -1;
    }
    // RTLD_NEXT looks past this program for the next definition. A plain call to fdatasync() would
    // come back here without end.
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

// A failure made here moves nothing: source and target stay as they are, and clearing away the
// temporary file is left to the saver.
extern "C" int rename(const char *from, const char *to)
{
    if (s_failRename) {
        // Recorded before errno is set, since the conversion may itself change errno.
        s_renamedFrom = QFile::decodeName(from);
        errno = EBUSY;
        return -1;
    }
    static const auto real
        = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

class tst_FileSaver : public QObject
{
    Q_OBJECT

private slots:
    void savesAtomically();
    void failedSaveKeepsOldFile();
    void unopenableTargetFailsAtOnce_data();
    void unopenableTargetFailsAtOnce();
    void xmlWriterErrorFailsSave();
    void finalizeReportsOnce();
    void fullDiskFailsSave();
    void partialWriteNamesTheSystemsReason_data();
    void partialWriteNamesTheSystemsReason();
    void smallWritesAreBuffered();
    void softAssertWritesOneLine();
    void failedSyncOrRenameKeepsOldFile_data();
    void failedSyncOrRenameKeepsOldFile();
    void keepsPermissionsAndLinks();
    void longestNameSaves();
    void temporaryFileNames_data();
    void temporaryFileNames();
};

// A file that is missing or cannot be opened gives the same empty result as an empty one, so
// callers compare with text that is not empty or test for existence separately.
static QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void tst_FileSaver::savesAtomically()
{
    QTemporaryDir dir;
    const QString fn = dir.filePath(QLatin1String("a.txt"));
    FileSaver saver(fn);
    QVERIFY(!saver.hasError());
    QVERIFY(saver.write("hello"));
    QVERIFY(!QFile::exists(fn)); // nothing lands before finalize
    QString error;
    QVERIFY2(saver.finalize(&error), qPrintable(error));
    QCOMPARE(readAll(fn), QByteArray("hello"));
}

void tst_FileSaver::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString fn = dir.filePath(QLatin1String("a.txt"));
    {
        // The block closes the file, which flushes "old" to disk before the saver looks at it.
        QFile f(fn);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        FileSaver saver(fn);
        saver.write("new, but failed");
        // The write went well, yet a caller that reports failure must be able to stop the save;
        // finalize() then has to refuse.
        QVERIFY(!saver.setResult(false));
        QVERIFY(!saver.finalize());
        QVERIFY(!saver.errorString().isEmpty());
    }
    QCOMPARE(readAll(fn), QByteArray("old"));
    {
        // An unfinished save (no finalize) is dropped too.
        FileSaver saver(fn);
        // The saver leaves scope without finalize(), so its destructor has to drop the data.
        saver.write("never finalized");
    }
    QCOMPARE(readAll(fn), QByteArray("old"));
}

void tst_FileSaver::unopenableTargetFailsAtOnce_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("withoutRoot"); // root writes read-only files

    QTest::newRow("missing directory") << QString("missing/dir/a.txt") << false;
    // A path cannot go through a regular file, not even for root, so this row needs no change of
    // user.
    QTest::newRow("below a regular file") << QString("readonly.txt/a.txt") << false;
    QTest::newRow("target is a directory") << QString("adir") << false;
    // Renaming over a file needs write permission on the folder, not on the file. Replacing it
    // would therefore succeed here, and the saver has to look at the target's own permission.
    QTest::newRow("read-only file") << QString("readonly.txt") << true;
}

void tst_FileSaver::unopenableTargetFailsAtOnce()
{
    QFETCH(QString, target);
    QFETCH(bool, withoutRoot);
    if (withoutRoot)
        VX_RUN_WITHOUT_ROOT();

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("adir"));
    const QString readOnly = dir.filePath("readonly.txt");
    {
        QFile f(readOnly);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner);

    FileSaver saver(dir.filePath(target));
    QVERIFY(saver.hasError());
    // The message must name the file: for "missing/dir/a.txt" it has to contain "a.txt".
    QVERIFY2(saver.errorString().contains(QFileInfo(target).fileName()),
        qPrintable(saver.errorString()));
    QVERIFY(!saver.write("x"));
    QVERIFY(!saver.finalize());
    // Holds for each row, also where the target is another path: the file beside it must not be
    // touched.
    QCOMPARE(readAll(readOnly), QByteArray("keep"));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
}

void tst_FileSaver::xmlWriterErrorFailsSave()
{
    QTemporaryDir dir;
    const QString fn = dir.filePath("scheme.kms");
    {
        QFile f(fn);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<old/>");
    }
    FileSaver saver(fn);
    QVERIFY(!saver.hasError());
    // A writer whose device refuses data reports an error; the save must count it.
    QBuffer readOnlyDevice;
    // In this mode the buffer refuses each write, which is how the writer gets its error.
    QVERIFY(readOnlyDevice.open(QIODevice::ReadOnly));
    QXmlStreamWriter writer(&readOnlyDevice);
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    writer.writeStartDocument();
    writer.writeEmptyElement("mapping");
    writer.writeEndDocument();
    QVERIFY(writer.hasError());
    // The saver itself received no data and had no error, so the failure can come only from the
    // writer passed in.
    QVERIFY(!saver.setResult(&writer));
    QString error;
    QVERIFY(!saver.finalize(&error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(fn), QByteArray("<old/>"));

    // A writer on the saver's own file that succeeds lets the save through.
    FileSaver good(fn);
    // Data written through file() goes past saver.write(), so setResult() is where the writer's
    // own state reaches the saver.
    QXmlStreamWriter goodWriter(good.file());
    goodWriter.writeStartDocument();
    goodWriter.writeEmptyElement("mapping");
    goodWriter.writeEndDocument();
    QVERIFY(good.setResult(&goodWriter));
    QVERIFY2(good.finalize(&error), qPrintable(error));
    QVERIFY(readAll(fn).contains("<mapping/>"));
}

void tst_FileSaver::finalizeReportsOnce()
{
    QTemporaryDir dir;
    const QString fn = dir.filePath("twice.txt");
    FileSaver saver(fn);
    QVERIFY(saver.write("data"));
    QVERIFY(saver.finalize());
    // Asking again neither fails nor writes anything new.
    QVERIFY(saver.finalize());
    // After a finished save the data must stay "data", so a late write has to be refused rather
    // than lost silently.
    QVERIFY(!saver.write("more"));
    QCOMPARE(readAll(fn), QByteArray("data"));
}

static QStringList s_messages;
// A message handler is a plain function pointer and cannot capture, hence the static list it
// appends to.
static void collect(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    s_messages << msg;
}

void tst_FileSaver::softAssertWritesOneLine()
{
    s_messages.clear();
    // From here to the restore, messages go to the list and not to Qt Test.
    QtMessageHandler old = qInstallMessageHandler(collect);
    auto f = [](int x) {
        QTC_ASSERT(x > 0, return false);
        return true;
    };
    // 0 > 0 is false, so the macro logs its line and runs its action, which returns false.
    const bool r = f(0);
    writeAssertLocation("cond", "file.cpp", 12);
    // Restored before the first check, because a failing QVERIFY leaves the function at once and
    // would leave collect() installed.
    qInstallMessageHandler(old);
    QVERIFY(!r);
    // One line from the macro and one from the direct call.
    QCOMPARE(s_messages.size(), 2);
    QVERIFY2(s_messages.at(0).startsWith(QLatin1String("\"x > 0\" in file ")),
        qPrintable(s_messages.at(0)));
    // The number after "line" is left out, as it moves with each edit above it.
    QVERIFY(s_messages.at(0).contains(QLatin1String("tst_filesaver.cpp, line ")));
    QCOMPARE(s_messages.at(1), QLatin1String("\"cond\" in file file.cpp, line 12"));
}

// A disk that fills up during the save must fail it, also when the data reaches the file
// through an XML writer, which does not check short writes itself.
void tst_FileSaver::fullDiskFailsSave()
{
    QTemporaryDir dir;
    const QString fn = dir.filePath(QLatin1String("full.xml"));
    {
        QFile f(fn);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    struct rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ ends the process by default. Ignored, it lets the write fail with EFBIG, so this has
    // to come before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops. The hard one stays, so the process may raise the soft limit again
    // without privileges.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool finalized = true;
    {
        FileSaver saver(fn);
        QXmlStreamWriter writer(saver.file());
        writer.writeStartDocument();
        writer.writeStartElement(QLatin1String("root"));
        // Each element takes 39 bytes, 13 for the tags and 26 for the text; 200 of them make 7800,
        // well past the 4096 allowed.
        for (int i = 0; i < 200; ++i)
            writer.writeTextElement(
                QLatin1String("item"), QLatin1String("some text to fill the disk"));
        writer.writeEndElement();
        writer.writeEndDocument();
        saver.setResult(&writer);
        // The verdict comes from here: data still in a buffer can meet the limit only when it is
        // flushed. It is kept in a variable and checked after the limit is lifted.
        finalized = saver.finalize();
    }
    // The limit goes back before the signal handler, so the default action is not in force while
    // files are still limited.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(!finalized);
    QCOMPARE(readAll(fn), QByteArray("old"));
}

// While it lives, files of this process cannot grow past `bytes`: a full disk, also for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_old;
        small.rlim_cur = bytes;
        // A constructor returns nothing, so the outcome is kept for isOk(). A test that went on
        // without the limit would see no failure to check.
        m_ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // Restores on every way out of the scope, also when a failing QVERIFY returns early.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool isOk() const { return m_ok; }

private:
    struct rlimit m_old;
    void (*m_previousHandler)(int) = nullptr;
    bool m_ok = false;
};

enum WriteWay { OneLargeWrite, SmallWrites, ThroughTheDevice };
// Needed for the enum to serve as a column type of the test table.
Q_DECLARE_METATYPE(WriteWay)

void tst_FileSaver::partialWriteNamesTheSystemsReason_data()
{
    QTest::addColumn<WriteWay>("way");
    QTest::newRow("one large write") << OneLargeWrite;
    QTest::newRow("small writes") << SmallWrites;
    QTest::newRow("through the device") << ThroughTheDevice;
}

// The disk fills up part-way through the data: the user reads why, not "Unknown error".
void tst_FileSaver::partialWriteNamesTheSystemsReason()
{
    QFETCH(WriteWay, way);
    QTemporaryDir dir;
    const QString fn = dir.filePath(QLatin1String("tools.xml"));
    {
        QFile f(fn);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QByteArray piece(100, 'x');
    QString error;
    bool finalized = true;
    {
        // Declared before the saver and so destroyed after it: the saver cleans up with the limit
        // still in force, and both are gone when the checks run.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isOk());
        FileSaver saver(fn);
        if (way == OneLargeWrite) {
            // 65536 bytes against a limit of 4096. The system can take the first part as a short
            // write, which sets no errno, and give EFBIG only on the next attempt, so the reason
            // is easily lost.
            saver.write(QByteArray(64 * 1024, 'x'));
        } else if (way == SmallWrites) {
            // 100 pieces of 100 bytes make 10000, past the limit as a whole though no single piece
            // is.
            for (int i = 0; i < 100; ++i)
                saver.write(piece);
        } else {
            // The write stands before "&& ok" in the loop, so writing goes on after a failure,
            // while ok stays false once a piece falls short.
            bool ok = true;
            for (int i = 0; i < 400; ++i)
                ok = saver.file()->write(piece) == piece.size() && ok;
            saver.setResult(ok);
        }
        finalized = saver.finalize(&error);
    }
    QVERIFY(!finalized);
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
    QVERIFY2(error.contains("tools.xml"), qPrintable(error));
    QVERIFY2(!error.contains("Unknown error"), qPrintable(error));
    QCOMPARE(readAll(fn), QByteArray("old"));
    // Only the target may be left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "tools.xml" });
}

// Small writes collect in memory and reach the disk together, at the end.
void tst_FileSaver::smallWritesAreBuffered()
{
    QTemporaryDir dir;
    const QString fn = dir.filePath(QLatin1String("tool.xml"));
    FileSaver saver(fn);
    QByteArray expected;
    for (int i = 0; i < 50; ++i) {
        const QByteArray line = "<line n=\"" + QByteArray::number(i) + "\"/>\n";
        QVERIFY(saver.write(line));
        expected += line;
    }
    // The temporary file may have no name yet (O_TMPFILE): ask its descriptor.
    auto device = qobject_cast<QFileDevice *>(saver.file());
    // A descriptor of 0 or more shows that a real file is open behind the device, so that the size
    // read next means something.
    QVERIFY(device && device->handle() >= 0);
    struct stat status;
    QCOMPARE(::fstat(device->handle(), &status), 0);
    // 740 bytes have been written by now, ten lines of 14 and forty of 15, and none has reached
    // the file.
    QCOMPARE(qint64(status.st_size), qint64(0));
    QString error;
    QVERIFY2(saver.finalize(&error), qPrintable(error));
    QCOMPARE(readAll(fn), expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "tool.xml" });
}

void tst_FileSaver::failedSyncOrRenameKeepsOldFile_data()
{
    QTest::addColumn<bool>("sync");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("error");

    // With a file in place its old content must survive; without one, no file may appear.
    QTest::newRow("sync fails, file there") << true << true << EIO;
    QTest::newRow("sync fails, new file") << true << false << EIO;
    QTest::newRow("rename fails, file there") << false << true << EBUSY;
    QTest::newRow("rename fails, new file") << false << false << EBUSY;
}

// Data that may not be on the disk never replaces the file, and the user reads the system's
// reason. Nothing is left beside the file.
void tst_FileSaver::failedSyncOrRenameKeepsOldFile()
{
    QFETCH(bool, sync);
    QFETCH(bool, existing);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString fn = dir.filePath(QLatin1String("mytool.xml"));
    if (existing) {
        QFile f(fn);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString errorString;
    bool finalized = true;
    {
        FileSaver saver(fn, QIODevice::Text);
        // Written before the flag goes up, so the injected failure strikes in finalize().
        QVERIFY(saver.write("new"));
        (sync ? s_failSync : s_failRename) = true;
        s_renamedFrom.clear();
        finalized = saver.finalize(&errorString);
        // Both flags drop before any check, since a check that fails returns and would leave later
        // saves failing.
        s_failSync = s_failRename = false;
    }
    QVERIFY(!finalized);
    QVERIFY2(errorString.contains(QString::fromLocal8Bit(std::strerror(error))),
        qPrintable(errorString));
    QVERIFY2(errorString.contains("mytool.xml"), qPrintable(errorString));
    if (existing)
        QCOMPARE(readAll(fn), QByteArray("old"));
    else
        QVERIFY(!QFileInfo::exists(fn));
    // Hidden and system entries are listed too, so a leftover shows up whatever its name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        existing ? QStringList { "mytool.xml" } : QStringList());
    // The name is recorded only when rename() is the call that fails. A rename cannot cross file
    // systems, which a temporary file in the target's own folder avoids.
    if (!sync) {
        // What was to replace the file had a name of its own in the same folder.
        QCOMPARE(QFileInfo(s_renamedFrom).path(), dir.path());
        QVERIFY2(FileSaver::isTemporaryFileName(s_renamedFrom), qPrintable(s_renamedFrom));
        QVERIFY(QFileInfo(s_renamedFrom).fileName().startsWith("mytool.xml."));
    }
}

// A save replaces the data, not the file's rights nor a link that leads to it.
void tst_FileSaver::keepsPermissionsAndLinks()
{
    QTemporaryDir dir;
    const QString fn = dir.filePath(QLatin1String("a.txt"));
    {
        QFile f(fn);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // 0640 differs from the 0600 usual for temporary files and from the common default 0644, so
    // lost permissions would show.
    QCOMPARE(::chmod(QFile::encodeName(fn).constData(), 0640), 0);
    const QString link = dir.filePath(QLatin1String("link.txt"));
    QVERIFY(QFile::link(fn, link));
    // The file comes first and the link second, each save writing the path it was given, so the
    // final content tells which save came last.
    for (const QString &target : { fn, link }) {
        FileSaver saver(target);
        QVERIFY(saver.write(target.toUtf8()));
        QString error;
        QVERIFY2(saver.finalize(&error), qPrintable(error));
    }
    // The link's path inside a.txt proves that the second save went through the link to the file.
    QCOMPARE(readAll(fn), link.toUtf8());
    // A rename onto the link's own path would have turned it into a regular file.
    QVERIFY(QFileInfo(link).isSymLink());
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(fn).constData(), &status), 0);
    // The mask cuts off the file type bits that st_mode also carries.
    QCOMPARE(int(status.st_mode & 07777), 0640);

    // A new file gets what any new file gets.
    const mode_t oldMask = ::umask(027);
    const QString fresh = dir.filePath(QLatin1String("fresh.txt"));
    {
        FileSaver saver(fresh);
        saver.write("x");
        QVERIFY(saver.finalize());
    }
    ::umask(oldMask);
    QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &status), 0);
    // 0666 less the mask 027 gives 0640; a temporary file's private mode carried over would show
    // as 0600.
    QCOMPARE(int(status.st_mode & 07777), 0640);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList({ "a.txt", "fresh.txt", "link.txt" }));
}

// A name that fills the file system's limit: the temporary file still fits beside it.
void tst_FileSaver::longestNameSaves()
{
    QTemporaryDir dir;
    // 251 letters and ".xml" make 255, the usual limit for a name. The saver's suffix of 14
    // characters would make it 269, so the temporary name has to shorten the original.
    const QString fn = dir.filePath(QString(251, QLatin1Char('n')) + QLatin1String(".xml"));
    // The first round creates the file; the second fails the rename on purpose, because that is
    // how the temporary name gets recorded.
    for (const bool failRename : { false, true }) {
        FileSaver saver(fn);
        QVERIFY(saver.write("data"));
        s_failRename = failRename;
        s_renamedFrom.clear();
        QString error;
        const bool ok = saver.finalize(&error);
        s_failRename = false;
        // Success is expected exactly when the rename was not made to fail.
        QVERIFY2(ok != failRename, qPrintable(error));
        if (failRename) {
            QVERIFY(FileSaver::isTemporaryFileName(s_renamedFrom));
            // The name is plain ASCII, so its characters and bytes are equal in number.
            QVERIFY(QFileInfo(s_renamedFrom).fileName().size() <= 255);
            QVERIFY(QFileInfo(s_renamedFrom).fileName().startsWith("nnnn"));
        }
    }
    QCOMPARE(readAll(fn), QByteArray("data"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList(QFileInfo(fn).fileName()));
}

void tst_FileSaver::temporaryFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");

    // What users keep beside their files is never taken for a save's leftover.
    QTest::newRow("backup") << "Veltranix.ini.backup" << false;
    // "before", like "backup" and "QxWvTz", has six letters, the length of the random part; a
    // check for any six letters at the end would take a user's file for a leftover.
    QTest::newRow("before") << "Veltranix.ini.before" << false;
    QTest::newRow("tool backup") << "externaltools/mytool.xml.backup" << false;
    QTest::newRow("mixed case") << "modifiedmimetypes.xml.QxWvTz" << false;
    // The folder before the name does not matter, only the ending does.
    QTest::newRow("ours") << "/some/dir/mytool.xml.vxsave-Ab3dEf" << true;
    QTest::newRow("ours, digits") << "Veltranix.ini.vxsave-012345" << true;
    // Five characters after the marker here and seven in the next row; exactly six are accepted.
    QTest::newRow("too short") << "mytool.xml.vxsave-Ab3dE" << false;
    QTest::newRow("too long") << "mytool.xml.vxsave-Ab3dEfg" << false;
    // The right length, but "-" is neither a letter nor a digit.
    QTest::newRow("not a letter") << "mytool.xml.vxsave-Ab3-Ef" << false;
    // Marker and ending fit, but no file name stands before them.
    QTest::newRow("no target") << ".vxsave-Ab3dEf" << false;
}

void tst_FileSaver::temporaryFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    QCOMPARE(FileSaver::isTemporaryFileName(name), temporary);
}

QTEST_GUILESS_MAIN(tst_FileSaver)
#include "tst_filesaver.moc"
