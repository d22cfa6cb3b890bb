// Saving documents singly and in groups, the "Save Changes" dialog, and the file dialogs that
// append the selected filter's suffix, ask before overwriting and remember the directory. The
// core creates process-wide singletons, so this suite has its own executable.

#include <core/documentmanager.h>
#include <core/icore.h>
#include <core/mimedatabase.h>
#include <corestarter.h>
#include <filedocument.h>
#include <modalsequence.h>
#include <unprivilegedrun.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace Core;
using TestKit::FileDocument;
using TestKit::ModalSequence;

namespace {

// Gives an empty array both for a file that can't be opened and for one without contents, so
// comparing the result with a non-empty text also checks that the file exists.
QByteArray contentsOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A modified document over a file in dir, with contents to save.
FileDocument *modifiedDocument(const QString &fileName, const QByteArray &contents = "new\n")
{
    // The caller owns the returned document; the tests hold it in a QScopedPointer or a
    // unique_ptr.
    auto document = new FileDocument(fileName);
    document->m_contents = contents;
    document->m_modified = true;
    return document;
}

} // namespace

// QtTest runs the slots on one object in the order of their declaration, with initTestCase first
// and cleanupTestCase last. The directory, the core and the remembered dialog directory are
// therefore shared: what one test leaves behind, the next ones find. To keep them apart, each test
// uses file names of its own and sets the remembered directory itself where its starting value
// matters.
class tst_DocumentSaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // A slot ending in _data fills the table for the slot of the same name without that ending,
    // which then runs once per row.
    void suffixFromSelectedFilter_data();
    void suffixFromSelectedFilter();
    void overwriteQuestion();
    void cancelledDialogKeepsDirectory();
    void saveAsProposal();
    void saveAsUsesTheFileType();

    void nothingModifiedAsksNothing();
    void sameFileListedOnce_data();
    void sameFileListedOnce();
    void listedInTheGivenOrder();
    void dialogChoices_data();
    void dialogChoices();
    void alwaysSaveOption();
    void silentSaveReturnsFailures();
    void saveDocumentReadOnly_data();
    void saveDocumentReadOnly();

private:
    // Joins strings only: nothing is created on disk, and the result is usable only after
    // initTestCase has set m_path.
    QString path(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // Declared before m_core and so destroyed after it: the directory, which also holds the core's
    // settings, is removed only when the core object is gone.
    QTemporaryDir m_dir;
    QString m_path;
    TestKit::CoreStarter m_core;
};

void tst_DocumentSaving::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Paths are compared as exact strings below, so symbolic links in the temporary path are
    // resolved once here. canonicalPath() gives an empty string for a directory that doesn't
    // exist, hence the check before it.
    m_path = QDir(m_dir.path()).canonicalPath();
    QString error;
    // If this fails, QtTest runs none of the test functions, which all rely on a started core.
    QVERIFY2(m_core.initialize(path(QLatin1String("settings")), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());
}

void tst_DocumentSaving::cleanupTestCase()
{
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_DocumentSaving::suffixFromSelectedFilter_data()
{
    // Column names and types have to match the QFETCH lines of the test, which look them up by
    // name at run time.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("withSelectedFilter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    const QString web = QStringLiteral("Web pages (*.html *.htm)");
    // The first pattern of the filter supplies the suffix: "index" matches neither *.html nor
    // *.htm and becomes "index.html".
    QTest::newRow("suffix added") << web << true << "index" << "index.html";
    // A name that matches any pattern of the filter stays as typed, not just one that matches the
    // first.
    QTest::newRow("second suffix kept") << web << true << "index.htm" << "index.htm";
    // Patterns are compared case-sensitively: ".HTM" doesn't count as ".htm", so ".html" is
    // appended after it.
    QTest::newRow("case matters") << web << true << "index.HTM" << "index.HTM.html";
    // Everything after the star is appended, here ".tar.gz" and not just ".gz".
    QTest::newRow("double suffix") << "Archives (*.tar.gz *.tgz)" << true << "backup"
                                   << "backup.tar.gz";
    // A bare star has no suffix to give. The next row uses another label, which shows that the
    // pattern decides and not the words before it.
    QTest::newRow("all files") << "All Files (*)" << true << "notes" << "notes";
    QTest::newRow("lone star") << "Anything (*)" << true << "notes" << "notes";
    // Without a pointer for the selected filter nothing is appended, although the filter itself is
    // passed.
    QTest::newRow("no selected filter") << web << false << "index" << "index";
}

void tst_DocumentSaving::suffixFromSelectedFilter()
{
    QFETCH(QString, filter);
    QFETCH(bool, withSelectedFilter);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    // mkpath() also succeeds when the directory exists, as it does from the second row on.
    QDir(m_path).mkpath(QLatin1String("suffix"));
    const QString directory = path(QLatin1String("suffix"));
    ModalSequence windows;
    // The answer is queued first because getSaveFileName() doesn't return until its dialog is
    // closed.
    windows.thenChooseFile(directory + QLatin1Char('/') + typed);
    QString selected = filter;
    const QString result = DocumentManager::getSaveFileName(QStringLiteral("Save Page"), directory,
        filter, withSelectedFilter ? &selected : nullptr);
    // One title means one window: no overwrite question came up, as no row creates its file.
    QCOMPARE(windows.titles, QStringList(QStringLiteral("Save Page")));
    QCOMPARE(result, directory + QLatin1Char('/') + expected);
    // What is remembered is the directory of the chosen file, without the file name.
    QCOMPARE(DocumentManager::fileDialogLastVisitedDirectory(), directory);
}

void tst_DocumentSaving::overwriteQuestion()
{
    const QString existing = path(QLatin1String("existing.txt"));
    {
        // The block closes the file, and so writes out its contents, before the dialog looks at
        // it.
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep\n");
    }
    ModalSequence windows;
    // "No" leads back to the file dialog and "Yes" accepts the name, so the two rounds give four
    // windows in turn.
    windows.thenChooseFile(existing).thenClick(QStringLiteral("No"));
    windows.thenChooseFile(existing).thenClick(QStringLiteral("Yes"));
    const QString result
        = DocumentManager::getSaveFileName(QStringLiteral("Save"), m_path, QString(), nullptr);
    QCOMPARE(result, existing);
    QCOMPARE(windows.titles,
        QStringList() << "Save" << "Overwrite?" << "Save" << "Overwrite?");
    // Texts and titles share their index, so entry 1 is the first overwrite question.
    QCOMPARE(windows.texts.at(1),
        QStringLiteral("An item named '%1' already exists at this location. "
                       "Do you want to overwrite it?")
            .arg(existing));
    // Even after "Yes" the call only returns a name; the old contents stay until somebody saves.
    QCOMPARE(contentsOf(existing), QByteArray("keep\n"));
}

void tst_DocumentSaving::cancelledDialogKeepsDirectory()
{
    // Sets a known value, different from the start directory passed below. If cancelling
    // remembered the start directory, the check would find "elsewhere" instead of m_path.
    DocumentManager::setFileDialogLastVisitedDirectory(m_path);
    QDir(m_path).mkpath(QLatin1String("elsewhere"));
    ModalSequence windows;
    windows.thenReject();
    QCOMPARE(DocumentManager::getSaveFileName(
                 QStringLiteral("Save"), path(QLatin1String("elsewhere")), QString(), nullptr),
        QString());
    QCOMPARE(DocumentManager::fileDialogLastVisitedDirectory(), m_path);
    QVERIFY(DocumentManager::getSaveAsFileName(nullptr).isEmpty());
}

void tst_DocumentSaving::saveAsProposal()
{
    QDir(m_path).mkpath(QLatin1String("defaults"));
    // This document has no file name, so the dialog has to start from the default path and the
    // proposed name.
    FileDocument document;
    document.m_proposedFileName = QStringLiteral("untitled.txt");
    document.m_defaultPath = path(QLatin1String("defaults"));
    QString startDirectory;
    QString startName;
    ModalSequence windows;
    // The function runs while getSaveAsFileName() is waiting in its dialog. It copies what it sees
    // into locals, to be compared after the dialog has closed. QVERIFY in here marks the test as
    // failed but returns from the lambda only.
    windows.then([&](QWidget *widget) {
        auto dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        startDirectory = dialog->directory().absolutePath();
        // "fileNameEdit" is the object name of the line edit in Qt's own file dialog; a native
        // dialog has no such child.
        startName = widget->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        QMetaObject::invokeMethod(widget, "reject");
    });
    QCOMPARE(DocumentManager::getSaveAsFileName(&document), QString());
    QCOMPARE(windows.titles, QStringList(QStringLiteral("Save File As")));
    QCOMPARE(startDirectory, path(QLatin1String("defaults")));
    QCOMPARE(startName, QStringLiteral("untitled.txt"));
}

void tst_DocumentSaving::saveAsUsesTheFileType()
{
    // The two globs make the name filter "Notes (*.notes *.nts)". The document is typed.nts, so
    // its type is found through the second glob, while the name typed later, "other", gets the
    // suffix of the first and ends as "other.notes". The type isn't removed afterwards, so later
    // tests run with it too.
    QByteArray xml = "<?xml version=\"1.0\"?>"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                     "<mime-type type=\"text/x-vx-notes\"><comment>Notes</comment>"
                     "<glob pattern=\"*.notes\"/><glob pattern=\"*.nts\"/></mime-type>"
                     "</mime-info>";
    // QBuffer works on the byte array it is pointed to and makes no copy, so xml has to outlive
    // it.
    QBuffer buffer(&xml);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QString error;
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(&buffer, &error), qPrintable(error));

    // The test doesn't write this file to disk; the type has to follow from the name.
    FileDocument document(path(QLatin1String("typed.nts")));
    QString startDirectory;
    QString startFilter;
    // The proposal is the file's own directory and name, with the filter of its type.
    ModalSequence chooser;
    chooser.then([&](QWidget *widget) {
        auto dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        startDirectory = dialog->directory().absolutePath();
        startFilter = dialog->selectedNameFilter();
        widget->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("other"));
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(widget, "accept");
    });
    const QString result = DocumentManager::getSaveAsFileName(&document);
    QCOMPARE(startDirectory, m_path);
    QCOMPARE(startFilter, QStringLiteral("Notes (*.notes *.nts)"));
    QCOMPARE(result, path(QLatin1String("other.notes")));
}

void tst_DocumentSaving::nothingModifiedAsksNothing()
{
    FileDocument unmodified(path(QLatin1String("plain.txt")));
    ModalSequence windows;
    // Starts as true so that the false checked below must have been written by the call.
    bool cancelled = true;
    QCOMPARE(DocumentManager::saveModifiedDocuments(
                 QList<IDocument *>() << &unmodified, &cancelled),
        QList<IDocument *>());
    QVERIFY(!cancelled);
    QCOMPARE(windows.titles, QStringList());
}

void tst_DocumentSaving::sameFileListedOnce_data()
{
    QTest::addColumn<bool>("firstReadOnly");
    QTest::addColumn<bool>("secondReadOnly");
    QTest::addColumn<int>("listed");
    // For two documents over one file the order counts. Writable then read-only gives one row,
    // because the read-only one adds nothing that could be saved; read-only then writable gives
    // two, because the second one can be saved.
    QTest::newRow("later read-only one dropped") << false << true << 1;
    QTest::newRow("later writable one kept") << true << false << 2;
}

void tst_DocumentSaving::sameFileListedOnce()
{
    QFETCH(bool, firstReadOnly);
    QFETCH(bool, secondReadOnly);
    QFETCH(int, listed);
    const QString fileName = path(QLatin1String("twice.txt"));
    QScopedPointer<FileDocument> first(modifiedDocument(fileName));
    QScopedPointer<FileDocument> second(modifiedDocument(fileName));
    first->m_readOnly = firstReadOnly;
    second->m_readOnly = secondReadOnly;
    // No real count is -1, so the comparison fails if the dialog never appears.
    int rows = -1;
    ModalSequence windows;
    windows.then([&rows](QWidget *widget) {
        rows = widget->findChild<QTreeWidget *>(QStringLiteral("treeWidget"))->topLevelItemCount();
        ModalSequence::clickButton(widget, QStringLiteral("Do not Save"));
    });
    bool cancelled = true;
    const QList<IDocument *> notSaved = DocumentManager::saveModifiedDocuments(
        QList<IDocument *>() << first.data() << second.data(), &cancelled);
    QCOMPARE(windows.titles, QStringList(QStringLiteral("Save Changes")));
    QCOMPARE(rows, listed);
    // "Do not Save" is an answer and not a cancellation: nothing is reported as unsaved, although
    // neither document was saved.
    QCOMPARE(notSaved, QList<IDocument *>());
    QVERIFY(!cancelled);
    QCOMPARE(first->m_saves, QStringList());
    QCOMPARE(second->m_saves, QStringList());
}

void tst_DocumentSaving::listedInTheGivenOrder()
{
    // Handed over against the order of their addresses, which must not show through.
    std::vector<std::unique_ptr<FileDocument>> documents;
    for (const char *name : { "one.txt", "two.txt", "three.txt", "four.txt" })
        documents.emplace_back(modifiedDocument(path(QLatin1String(name))));
    QList<IDocument *> given;
    for (const auto &document : documents)
        given.append(document.get());
    // Descending addresses are the reverse of what a container sorted by pointer would yield, so a
    // detour through one would change the rows. std::greater gives a consistent order even for
    // unrelated pointers, which the plain operator doesn't promise.
    std::sort(given.begin(), given.end(), std::greater<IDocument *>());
    // Built after the sort, since the addresses, and with them the order, can differ from run to
    // run.
    QStringList expected;
    for (IDocument *document : given)
        expected.append(QFileInfo(document->fileName()).fileName());

    QStringList rows;
    ModalSequence windows;
    windows.then([&rows](QWidget *widget) {
        auto tree = widget->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows.append(tree->topLevelItem(i)->text(0));
        ModalSequence::clickButton(widget, QStringLiteral("Do not Save"));
    });
    DocumentManager::saveModifiedDocuments(given);
    QCOMPARE(rows, expected);
}

void tst_DocumentSaving::dialogChoices_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("saveButtonText");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QStringList>("notSaved");
    QTest::addColumn<bool>("cancelled");

    // Rows start out selected, so Save without any further click saves both. Once only a.txt is
    // selected, the button changes to "Save Selected".
    QTest::newRow("save all") << "all" << "Save All" << QStringList{ "a", "b" } << QStringList()
                              << false;
    // The row left unselected, b.txt, is not reported as unsaved: leaving it out is the user's
    // choice, as with "Do not Save".
    QTest::newRow("save selected") << "first" << "Save Selected" << QStringList{ "a" }
                                   << QStringList() << false;
    QTest::newRow("do not save") << "none" << "Save All" << QStringList() << QStringList()
                                 << false;
    // Only cancelling hands the modified documents back and sets the flag.
    QTest::newRow("cancel") << "cancel" << "Save All" << QStringList() << QStringList{ "a", "b" }
                            << true;
}

void tst_DocumentSaving::dialogChoices()
{
    QFETCH(QString, choice);
    QFETCH(QString, saveButtonText);
    QFETCH(QStringList, saved);
    QFETCH(QStringList, notSaved);
    QFETCH(bool, cancelled);

    QScopedPointer<FileDocument> a(modifiedDocument(path(QLatin1String("a.txt")), "a\n"));
    QScopedPointer<FileDocument> b(modifiedDocument(path(QLatin1String("b.txt")), "b\n"));
    // Placed between the two modified documents in the call; it must neither be saved nor come
    // back in the result.
    QScopedPointer<FileDocument> unmodified(new FileDocument(path(QLatin1String("c.txt"))));
    // A returned document missing from this table would turn into an empty name and fail the
    // comparison.
    QHash<IDocument *, QString> names{ { a.data(), "a" }, { b.data(), "b" } };
    QString buttonText;
    QString prompt;
    ModalSequence windows;
    windows.then([&](QWidget *widget) {
        auto tree = widget->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        auto buttons = widget->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        prompt = widget->findChild<QLabel *>(QStringLiteral("msgLabel"))->text();
        if (choice == QLatin1String("first")) {
            tree->clearSelection();
            // The row of a.txt, whichever place the dialog gave it.
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                if (tree->topLevelItem(i)->text(0) == QLatin1String("a.txt"))
                    tree->topLevelItem(i)->setSelected(true);
            }
        }
        // Read after the selection has been changed, because the text follows the selection.
        buttonText = buttons->button(QDialogButtonBox::Save)->text();
        if (choice == QLatin1String("none"))
            ModalSequence::clickButton(widget, QStringLiteral("Do not Save"));
        else if (choice == QLatin1String("cancel"))
            buttons->button(QDialogButtonBox::Cancel)->click();
        else
            buttons->button(QDialogButtonBox::Save)->click();
    });
    // Starts as the opposite of the expected value, so a flag left unwritten fails in every row.
    bool wasCancelled = !cancelled;
    const QList<IDocument *> result = DocumentManager::saveModifiedDocuments(
        QList<IDocument *>() << a.data() << unmodified.data() << b.data(), &wasCancelled);

    QCOMPARE(prompt, QStringLiteral("The following files have unsaved changes:"));
    QCOMPARE(buttonText, saveButtonText);
    QStringList savedNames;
    if (!a->m_saves.isEmpty())
        savedNames << "a";
    if (!b->m_saves.isEmpty())
        savedNames << "b";
    QCOMPARE(savedNames, saved);
    QStringList resultNames;
    for (IDocument *document : result)
        resultNames << names.value(document);
    // Sorted because this test checks which documents come back, not their order.
    resultNames.sort();
    QCOMPARE(resultNames, notSaved);
    QCOMPARE(wasCancelled, cancelled);
    QCOMPARE(unmodified->m_saves, QStringList());
    if (saved.contains(QLatin1String("a")))
        QCOMPARE(contentsOf(path(QLatin1String("a.txt"))), QByteArray("a\n"));
}

void tst_DocumentSaving::alwaysSaveOption()
{
    QScopedPointer<FileDocument> document(modifiedDocument(path(QLatin1String("always.txt"))));
    bool checkBoxVisible = false;
    // Starts as a text that differs from the expected one, so the comparison fails if the dialog's
    // function never ran.
    QString checkBoxText = QStringLiteral("unset");
    QString prompt;
    {
        ModalSequence windows;
        windows.then([&](QWidget *widget) {
            auto box = widget->findChild<QCheckBox *>(QStringLiteral("saveBeforeBuildCheckBox"));
            // Has to be read while the dialog is open: a child of a hidden window counts as
            // invisible.
            checkBoxVisible = box->isVisible();
            checkBoxText = box->text();
            prompt = widget->findChild<QLabel *>(QStringLiteral("msgLabel"))->text();
            box->setChecked(true);
            // Rejecting after ticking the box separates the two results: the document comes back
            // unsaved and the call counts as cancelled, yet the tick is still reported.
            QMetaObject::invokeMethod(widget, "reject");
        });
        bool cancelled = false;
        bool alwaysSave = false;
        const QList<IDocument *> result = DocumentManager::saveModifiedDocuments(
            QList<IDocument *>() << document.data(), &cancelled,
            QStringLiteral("Save before running?"), QLatin1String(""), &alwaysSave);
        QVERIFY(checkBoxVisible);
        QCOMPARE(checkBoxText, QString());
        QCOMPARE(prompt, QStringLiteral("Save before running?"));
        QVERIFY(cancelled);
        QVERIFY(alwaysSave); // written also when cancelled
        QCOMPARE(result, QList<IDocument *>() << document.data());
    }

    // A null text keeps the check box hidden. (The first sequence is gone: still armed, it
    // would answer this box itself.)
    ModalSequence again;
    // checkBoxVisible is still true from the first dialog, so the final check passes only if this
    // function ran and found the box hidden.
    again.then([&](QWidget *widget) {
        checkBoxVisible
            = widget->findChild<QCheckBox *>(QStringLiteral("saveBeforeBuildCheckBox"))->isVisible();
        QMetaObject::invokeMethod(widget, "reject");
    });
    DocumentManager::saveModifiedDocuments(QList<IDocument *>() << document.data());
    QVERIFY(!checkBoxVisible);
}

void tst_DocumentSaving::silentSaveReturnsFailures()
{
    QScopedPointer<FileDocument> good(modifiedDocument(path(QLatin1String("good.txt")), "good\n"));
    QScopedPointer<FileDocument> bad(modifiedDocument(path(QLatin1String("bad.txt"))));
    // Makes saving this document fail with a fixed text, which has to reappear in the message box.
    bad->m_saveError = QStringLiteral("No space left on device");
    ModalSequence windows;
    windows.thenClick(QStringLiteral("OK"));
    bool cancelled = false;
    // The failing document goes first, so finding good.txt written shows that one failure doesn't
    // stop the rest. The failure alone sets the cancelled flag, and the only window is the error
    // box, without a "Save Changes" dialog.
    const QList<IDocument *> result = DocumentManager::saveModifiedDocumentsSilently(
        QList<IDocument *>() << bad.data() << good.data(), &cancelled);
    QCOMPARE(result, QList<IDocument *>() << bad.data());
    QVERIFY(cancelled);
    QCOMPARE(contentsOf(path(QLatin1String("good.txt"))), QByteArray("good\n"));
    QCOMPARE(windows.titles, QStringList(QStringLiteral("File Error")));
    QCOMPARE(windows.texts, QStringList(QStringLiteral("Error while saving file: No space left on device")));
}

void tst_DocumentSaving::saveDocumentReadOnly_data()
{
    QTest::addColumn<bool>("askReadOnly");
    // The column decides whether the caller passes a pointer for the read-only result. With it,
    // the caller learns the reason and no window opens; without it, the user gets an error box.
    QTest::newRow("read-only test asked: no message") << true;
    QTest::newRow("read-only test not asked: File Error") << false;
}

void tst_DocumentSaving::saveDocumentReadOnly()
{
    // Root can write to a file whatever its permission bits say, and the save that has to fail
    // below would succeed.
    VX_RUN_WITHOUT_ROOT();
    QFETCH(bool, askReadOnly);
    const QString fileName = path(QLatin1String("locked.txt"));
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("locked\n");
    }
    // Leaves only read permission; the block above has already closed the file, so its contents
    // are on disk.
    QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ReadUser));
    FileDocument document(fileName);
    document.m_contents = "changed\n";
    // No answer is queued. The sequence still records title and text of a box that opens, which
    // the second row relies on.
    ModalSequence windows;
    bool readOnly = false;
    QVERIFY(!DocumentManager::saveDocument(
        &document, QString(), askReadOnly ? &readOnly : nullptr));
    QCOMPARE(contentsOf(fileName), QByteArray("locked\n"));
    if (askReadOnly) {
        QVERIFY(readOnly);
        QCOMPARE(windows.titles, QStringList());
    } else {
        QCOMPARE(windows.titles, QStringList(QStringLiteral("File Error")));
        // Only the prefix is compared, as the reason after it can vary with the system. value(0)
        // gives an empty string when no box came up, where at(0) would assert.
        QVERIFY2(windows.texts.value(0).startsWith(QLatin1String("Error while saving file: ")),
            qPrintable(windows.texts.value(0)));
    }
    // Registered again as before: a watched document.
    QVERIFY(DocumentManager::removeDocument(&document));
    // The next row opens the same file for writing, and some platforms refuse to delete a
    // read-only file.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(fileName);
}

// Provides a main() with a QApplication, which the dialogs need. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_DocumentSaving)

#include "tst_documentsaving.moc"
