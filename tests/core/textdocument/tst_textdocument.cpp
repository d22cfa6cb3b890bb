// The document interface's own state (auto-save copy, info bar, flags, default reload
// behaviour) and the text document's file format: codec, byte order mark, line endings and
// decoding errors.

#include <core/idocument.h>
#include <core/infobar.h>
#include <core/textdocument.h>
#include <modulix/pluginmanager.h>

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace Core;

namespace {

// A text document over one file; save() writes the held text through the text document.
class PlainTextDocument : public TextDocument
{
public:
    // Logs the call before anything can fail, so refused saves are on record too. An empty
    // fileName means the document's own file; saving elsewhere leaves m_fileName as it is.
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        m_saveCalls.append(qMakePair(fileName, autoSave));
        // Returns before write(), so a simulated failure touches nothing on disk.
        if (m_failSave) {
            *errorString = QLatin1String("disk full");
            return false;
        }
        return write(fileName.isEmpty() ? m_fileName : fileName, m_text, errorString);
    }
    QString fileName() const override { return m_fileName; }
    QString defaultPath() const override { return QString(); }
    QString proposedFileName() const override { return QString(); }
    QString mimeType() const override { return QLatin1String("text/plain"); }
    // Reports a flag that the tests set by hand; neither save() nor open() changes it.
    bool isModified() const override { return m_modified; }
    bool canSaveAs() const override { return true; }
    // Reports success without reading anything. The suite tests how the choice between asking and
    // reloading is made, not the reload itself.
    bool reload(QString *, ReloadAction, ChangeType) override { return true; }
    void rename(const QString &newName) override { m_fileName = newName; }

    // Just an I/O error counts as failure. A file with undecodable bytes still opens and returns
    // true, so callers look at hasDecodingError() as well. The name is set before reading and
    // stays set when reading fails.
    bool open(const QString &fileName, QString *errorString)
    {
        m_fileName = fileName;
        return read(fileName, &m_text, errorString) != Utils::TextFileFormat::ReadIOError;
    }

    QString m_fileName;
    QString m_text;
    bool m_modified = false;
    bool m_failSave = false;
    // File name as passed in, which may be empty, and the auto-save flag, oldest call first.
    QList<QPair<QString, bool>> m_saveCalls;
};

// Gives empty bytes for a file that cannot be opened, the same as for an empty file. Where absence
// matters, the tests ask QFile::exists() instead.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces earlier content, since WriteOnly truncates. The folder has to exist already. A short
// write counts as failure.
bool writeAll(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

// The cases share one temporary directory and one settings object, and keep apart by using their
// own file names. The documents under test are PlainTextDocument objects, whose public fields let
// a case set up text, name and modified state without an editor.
class tst_TextDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void defaultReloadBehavior_data();
    void defaultReloadBehavior();
    void readOnlyFile();
    void autoSaveCopyLifecycle();
    void failedAutoSaveKeepsEarlierCopy();
    void restoredDocumentShowsNoticeAndDeletesCopy_data();
    void restoredDocumentShowsNoticeAndDeletesCopy();
    void infoBarIsMadeOnce();

    void codecFollowsDefaultEncodingSetting();
    void switchUtf8Bom();
    void rewriteKeepsBytes_data();
    void rewriteKeepsBytes();
    void decodingErrorIsReportedAndNotWrittenBack();
    void unencodableTextIsRefused();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Created in initTestCase() and deleted in cleanupTestCase(), so it outlives the documents of
    // the cases, which take their default codec from its settings.
    Modulix::PluginManager *m_pluginManager = nullptr;
};

void tst_TextDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager = new Modulix::PluginManager;
    // An INI file inside the temporary directory keeps the suite away from the user's real
    // settings and lets it start without a stored default encoding.
    Modulix::PluginManager::setSettings(
        new QSettings(path(QLatin1String("Veltranix.ini")), QSettings::IniFormat));
}

void tst_TextDocument::cleanupTestCase()
{
    delete m_pluginManager;
}

// The table spells out the rule. Changed contents are reloaded silently just when the change is
// the program's own and the document is unmodified; with edits, a reload would lose them. Changed
// permissions never ask, as the text is not affected. A removed file asks in both rows, even if
// unmodified.
void tst_TextDocument::defaultReloadBehavior_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("expected");

    const int in = IDocument::ChangedInternally;
    const int out = IDocument::ChangedExternally;
    const int contents = IDocument::ContentsChanged;
    const int permissions = IDocument::PermissionsChanged;
    const int removed = IDocument::FileRemoved;
    const int ask = IDocument::AskBeforeReload;
    const int silently = IDocument::ReloadSilently;
    QTest::newRow("own change, unmodified") << in << contents << false << silently;
    QTest::newRow("own change, modified") << in << contents << true << ask;
    QTest::newRow("outside change, unmodified") << out << contents << false << ask;
    QTest::newRow("outside change, modified") << out << contents << true << ask;
    QTest::newRow("permissions, outside, modified") << out << permissions << true << silently;
    QTest::newRow("permissions, own") << in << permissions << false << silently;
    QTest::newRow("removed, own, unmodified") << in << removed << false << ask;
    QTest::newRow("removed, outside") << out << removed << false << ask;
}

void tst_TextDocument::defaultReloadBehavior()
{
    QFETCH(int, trigger);
    QFETCH(int, type);
    QFETCH(bool, modified);
    QFETCH(int, expected);
    PlainTextDocument document;
    document.m_modified = modified;
    // The enums travel through the data table as int and are cast back here; the result is
    // compared as int as well.
    QCOMPARE(int(document.reloadBehavior(
                 IDocument::ChangeTrigger(trigger), IDocument::ChangeType(type))),
        expected);
}

void tst_TextDocument::readOnlyFile()
{
    PlainTextDocument document;
    QVERIFY(!document.isFileReadOnly()); // no file name yet

    document.m_fileName = path(QLatin1String("readonly.txt"));
    QVERIFY(writeAll(document.m_fileName, "x"));
    QVERIFY(!document.isFileReadOnly());

    QVERIFY(QFile::remove(document.m_fileName));
    QVERIFY(document.isFileReadOnly()); // a missing file is not writable

    // Under a regular file nothing can be created, also for root.
    document.m_fileName = path(QLatin1String("readonly.txt/below"));
    // The file was removed a few lines up. It is made again so that the parent of "below" is a
    // regular file and not merely missing.
    QVERIFY(writeAll(path(QLatin1String("readonly.txt")), "x"));
    QVERIFY(document.isFileReadOnly());
}

void tst_TextDocument::autoSaveCopyLifecycle()
{
    const QString copy = path(QLatin1String("lifecycle.txt.autosave"));
    // On the heap, because the case ends by deleting the document and checking what its destructor
    // leaves behind.
    auto document = new PlainTextDocument;
    document->m_fileName = path(QLatin1String("lifecycle.txt"));
    document->m_text = QLatin1String("draft");
    QString error;
    QVERIFY2(document->autoSave(&error, copy), qPrintable(error));
    // autoSave() goes through the virtual save(), passing the copy's name and the auto-save flag,
    // so the document's own file is not written.
    QCOMPARE(document->m_saveCalls.last(), qMakePair(copy, true));
    QCOMPARE(readAll(copy), QByteArray("draft"));

    // Saving or reverting leaves the document unmodified: the copy goes.
    document->removeAutoSaveFile();
    QVERIFY(!QFile::exists(copy));

    // A copy written later goes with the document, modified or not.
    document->m_modified = true;
    // removeAutoSaveFile() has dropped the first copy, so a new one is needed to show what the
    // destructor does.
    QVERIFY(document->autoSave(&error, copy));
    QVERIFY(QFile::exists(copy));
    delete document;
    QVERIFY(!QFile::exists(copy));
}

// Guards the order inside autoSave(): the new name may be taken over only after save() has
// succeeded. If it were taken over first, removeAutoSaveFile() would go for the second name, which
// was never written, and the first copy would stay on disk.
void tst_TextDocument::failedAutoSaveKeepsEarlierCopy()
{
    const QString first = path(QLatin1String("failed.txt.autosave"));
    const QString second = path(QLatin1String("failed-second.autosave"));
    PlainTextDocument document;
    document.m_fileName = path(QLatin1String("failed.txt"));
    QString error;
    QVERIFY(document.autoSave(&error, first));

    document.m_failSave = true;
    QVERIFY(!document.autoSave(&error, second));
    QCOMPARE(error, QLatin1String("disk full"));

    // The earlier name is still the one that is cleaned up.
    document.removeAutoSaveFile();
    QVERIFY(!QFile::exists(first));
}

void tst_TextDocument::restoredDocumentShowsNoticeAndDeletesCopy_data()
{
    QTest::addColumn<bool>("destroy"); // else: saved, then removeAutoSaveFile
    QTest::newRow("saved") << false;
    QTest::newRow("closed") << true;
}

void tst_TextDocument::restoredDocumentShowsNoticeAndDeletesCopy()
{
    QFETCH(bool, destroy);
    const QString copy = path(QLatin1String("restored.txt.autosave"));
    // The copy has to exist as a real file, since the case is about its deletion. Its content is
    // not read here.
    QVERIFY(writeAll(copy, "newer"));
    auto document = new PlainTextDocument;
    // Makes the given file the document's auto-save copy, as if autoSave() had written it, and
    // puts the notice into the info bar.
    document->setRestoredFrom(copy);
    InfoBar *bar = document->infoBar();
    QVERIFY(bar->containsInfo(QLatin1String("RestoredAutoSave")));

    if (destroy) {
        delete document;
        QVERIFY(!QFile::exists(copy));
        // The document is gone, so the checks below, which call into it, must not run for this
        // row.
        return;
    }
    // The spy starts after setRestoredFrom(), so it counts the removal of the notice and not its
    // arrival.
    QSignalSpy changed(bar, &InfoBar::changed);
    document->removeAutoSaveFile();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(!bar->containsInfo(QLatin1String("RestoredAutoSave")));
    QCOMPARE(changed.count(), 1);
    // Once the notice is down, a second call has nothing left to remove.
    document->removeAutoSaveFile();
    QCOMPARE(changed.count(), 1);
    delete document;
}

void tst_TextDocument::infoBarIsMadeOnce()
{
    PlainTextDocument document;
    // infoBar() creates the bar on the first call and hands out the same one afterwards. That
    // matters because callers keep the pointer and connect to it.
    QPointer<InfoBar> bar = document.infoBar();
    QVERIFY(bar);
    QCOMPARE(document.infoBar(), bar.data());
    QVERIFY(!document.hasWriteWarning());
    document.setWriteWarning(true);
    QVERIFY(document.hasWriteWarning());
}

void tst_TextDocument::codecFollowsDefaultEncodingSetting()
{
    QSettings *settings = Modulix::PluginManager::settings();
    settings->setValue(QLatin1String("General/DefaultFileEncoding"), QByteArray("ISO-8859-1"));
    // Kept alive while the setting changes below, to show that an existing document does not
    // follow it.
    PlainTextDocument latin1;
    QCOMPARE(latin1.codec()->name(), QByteArray("ISO-8859-1"));

    settings->setValue(QLatin1String("General/DefaultFileEncoding"), QByteArray("UTF-8"));
    PlainTextDocument utf8;
    QCOMPARE(utf8.codec()->name(), QByteArray("UTF-8"));
    QCOMPARE(latin1.codec()->name(), QByteArray("ISO-8859-1")); // taken at construction

    // Removing the key tests the fallback and also puts the shared settings back, so later cases
    // start without a default encoding.
    settings->remove(QLatin1String("General/DefaultFileEncoding"));
    PlainTextDocument locale;
    // Compares pointers, not names: QTextCodec hands out shared codec objects, so the same codec
    // is the same object.
    QCOMPARE(locale.codec(), QTextCodec::codecForLocale());
}

void tst_TextDocument::switchUtf8Bom()
{
    PlainTextDocument document;
    // The initial flag is read, not assumed, so the case works whatever a new document starts
    // with.
    const bool initial = document.format().hasUtf8Bom;
    document.switchUtf8Bom();
    QCOMPARE(document.format().hasUtf8Bom, !initial);
    document.switchUtf8Bom();
    QCOMPARE(document.format().hasUtf8Bom, initial);

    // The next write uses the flag.
    document.setCodec(QTextCodec::codecForName("UTF-8"));
    document.m_fileName = path(QLatin1String("bom.txt"));
    document.m_text = QLatin1String("a");
    // Two switches have brought the flag back to its initial value. One more is needed just when
    // that value was false, so the write below runs with the mark on in both cases.
    if (!initial)
        document.switchUtf8Bom();
    QString error;
    QVERIFY2(document.save(&error, QString(), false), qPrintable(error));
    // The literal is in two pieces because 'a' is a hex digit: written together, it would be taken
    // into the escape \xbf.
    QCOMPARE(readAll(document.m_fileName),
        QByteArray("\xef\xbb\xbf"
                   "a"));
}

// Each row gives the file's bytes and what the document should make of them. The text column has
// bare \n even for CRLF files: the terminator is kept apart in the format and put back on writing.
void tst_TextDocument::rewriteKeepsBytes_data()
{
    QTest::addColumn<QByteArray>("defaultCodec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // as the document holds it
    QTest::addColumn<QByteArray>("detectedCodec");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<bool>("crlf");

    // The byte e9 becomes é, \r\n becomes \n in the text, and crlf is true. Saving turns both
    // back, which gives the same bytes again.
    QTest::newRow("Latin-1, CRLF")
        << QByteArray("ISO-8859-1") << QByteArray("caf\xe9\r\nna\xefve\r\n")
        << QString::fromUtf8("café\nnaïve\n") << QByteArray("ISO-8859-1") << false << true;
    // The byte order mark outweighs the default codec: read as ISO-8859-1, c3 a9 would come out as
    // two characters instead of one é.
    QTest::newRow("UTF-8 BOM, CRLF, Latin-1 default")
        << QByteArray("ISO-8859-1")
        << QByteArray("\xef\xbb\xbf"
                      "caf\xc3\xa9\r\nx\r\n")
        << QString::fromUtf8("café\nx\n") << QByteArray("UTF-8") << true << true;
    QTest::newRow("UTF-8, LF") << QByteArray("UTF-8") << QByteArray("caf\xc3\xa9\nx")
                               << QString::fromUtf8("café\nx") << QByteArray("UTF-8") << false
                               << false;
    // The length is given because the bytes hold zeros, at the first of which a plain C string
    // would end: 2 bytes of mark and 4 characters of 2 bytes make 10. The bom column is false
    // since the flag stands for the UTF-8 mark alone, yet the mark of this file must survive the
    // rewrite too.
    QTest::newRow("UTF-16LE BOM, CRLF")
        << QByteArray("UTF-8")
        << QByteArray("\xff\xfe"
                      "a\0\r\0\n\0b\0",
               10)
        << QString::fromLatin1("a\nb") << QByteArray("UTF-16LE") << false << true;
    // Nothing can be detected in an empty file, so the default codec stays and the text has no
    // line ending to report.
    QTest::newRow("empty") << QByteArray("UTF-8") << QByteArray() << QString()
                           << QByteArray("UTF-8") << false << false;
}

void tst_TextDocument::rewriteKeepsBytes()
{
    QFETCH(QByteArray, defaultCodec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, detectedCodec);
    QFETCH(bool, bom);
    QFETCH(bool, crlf);

    const QString fileName = path(QLatin1String("roundtrip.txt"));
    QVERIFY(writeAll(fileName, bytes));
    PlainTextDocument document;
    // Has to come before open(), which starts from this codec and replaces it if the file's byte
    // order mark says otherwise.
    document.setCodec(QTextCodec::codecForName(defaultCodec));
    QString error;
    QVERIFY2(document.open(fileName, &error), qPrintable(error));
    QVERIFY(!document.hasDecodingError());
    QCOMPARE(document.m_text, text);
    QCOMPARE(document.codec()->name(), detectedCodec);
    QCOMPARE(document.format().hasUtf8Bom, bom);
    QCOMPARE(
        document.format().lineTerminationMode == Utils::TextFileFormat::CRLFLineTerminator, crlf);

    // With the old file gone, the bytes compared at the end can only come from save() and not from
    // the original that writeAll() made.
    QVERIFY(QFile::remove(fileName));
    QVERIFY2(document.save(&error, QString(), false), qPrintable(error));
    QCOMPARE(readAll(fileName), bytes);
}

void tst_TextDocument::decodingErrorIsReportedAndNotWrittenBack()
{
    const QString fileName = path(QLatin1String("latin1.txt"));
    // In UTF-8, e9 opens a sequence of three bytes, but the newline after it cannot continue one.
    // The same byte is a plain é in ISO-8859-1, which the end of the case uses.
    const QByteArray bytes("caf\xe9\n");
    QVERIFY(writeAll(fileName, bytes));
    PlainTextDocument document;
    document.setCodec(QTextCodec::codecForName("UTF-8"));
    QString error;
    // True in spite of the bad byte: a decoding error is reported through hasDecodingError() and
    // the error text, not as a failure to open.
    QVERIFY(document.open(fileName, &error));
    QVERIFY(document.hasDecodingError());
    // The sample holds the raw bytes of the file, not the decoded text, so that they can be shown
    // in another encoding.
    QVERIFY(document.decodingErrorSample().startsWith("caf\xe9"));
    QVERIFY(!error.isEmpty());

    // Writing the replacement characters back would lose the original byte.
    error.clear();
    QVERIFY(!document.save(&error, QString(), false));
    QVERIFY(error.contains(QLatin1String("UTF-8")));
    QCOMPARE(readAll(fileName), bytes);

    // Its auto-save copy is refused as well, and the message names the file that did not
    // decode, not the copy.
    error.clear();
    // Refusing a copy matters as much as refusing the file: a later restore from it would bring
    // back text with the original byte already lost.
    const QString copy = fileName + QLatin1String(".autosave");
    QVERIFY(!document.autoSave(&error, copy));
    QCOMPARE(error,
        QString("The file %1 could not be decoded as UTF-8. Saving it in that encoding would "
                "destroy the undecodable parts; choose another encoding first.")
            .arg(QDir::toNativeSeparators(fileName)));
    QVERIFY(!QFile::exists(copy));

    // Read again in the right codec, it is clean and saves unchanged.
    document.setCodec(QTextCodec::codecForName("ISO-8859-1"));
    // Reading again is what clears the decoding error, since the text held so far came from the
    // wrong codec.
    QVERIFY(document.open(fileName, &error));
    QVERIFY(!document.hasDecodingError());
    QCOMPARE(document.m_text, QString::fromUtf8("café\n"));
    QVERIFY2(document.save(&error, QString(), false), qPrintable(error));
    QCOMPARE(readAll(fileName), bytes);
}

void tst_TextDocument::unencodableTextIsRefused()
{
    const QString fileName = path(QLatin1String("greek.txt"));
    QVERIFY(writeAll(fileName, "old"));
    PlainTextDocument document;
    document.setCodec(QTextCodec::codecForName("ISO-8859-1"));
    // The name is set directly, without open(), so the document holds text that never came from
    // the file and does not fit its codec.
    document.m_fileName = fileName;
    document.m_text = QString::fromUtf8("αβγ");
    QString error;
    QVERIFY(!document.save(&error, QString(), false));
    QVERIFY(!error.isEmpty());
    // The refusal has to come before the file is opened for writing; otherwise the old content
    // would be truncated although nothing could be saved.
    QCOMPARE(readAll(fileName), QByteArray("old"));

    // A file that cannot be written (a directory is in the way) reports the reason.
    document.setCodec(QTextCodec::codecForName("UTF-8"));
    QVERIFY(QDir(m_dir.path()).mkpath(QLatin1String("adir")));
    error.clear();
    QVERIFY(!document.save(&error, path(QLatin1String("adir")), false));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(tst_TextDocument)

#include "tst_textdocument.moc"
