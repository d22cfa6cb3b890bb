/*
 * Checks the dialog that lists unsaved documents and lets the user pick which ones to save. The
 * tests build it from three shared documents, reach its controls through object names and, where
 * the result matters, run it modally with an answerer that clicks or types for the user. The
 * exec() result and documentsToSave() together tell the outcomes apart: saving gives Accepted with
 * the chosen documents, not saving gives Accepted with none, and cancelling gives Rejected with
 * none.
 */
#include <core/dialogs/saveitemsdialog.h>

#include <coretestdoubles.h>
#include <modaldialoganswerer.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using Core::IDocument;
using Core::Internal::SaveItemsDialog;

namespace {

// Has no path, only a proposed name, which is what the dialog must fall back on for its row.
class UnnamedDocument : public TestKit::TestDocument
{
public:
    QString proposedFileName() const override { return QStringLiteral("untitled.txt"); }
};

QPushButton *saveButton(SaveItemsDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Save);
}

// This button is found by its label, not by a standard button id. If the label changes the result
// is null, which form() checks before the button is used.
QPushButton *discardButton(SaveItemsDialog &dialog)
{
    const auto buttons = dialog.findChild<QDialogButtonBox *>("buttonBox")->buttons();
    for (QAbstractButton *b : buttons) {
        if (b->text() == QLatin1String("Do not Save"))
            return qobject_cast<QPushButton *>(b);
    }
    return nullptr;
}

QTreeWidget *tree(SaveItemsDialog &dialog)
{
    return dialog.findChild<QTreeWidget *>("treeWidget");
}

} // namespace

class tst_SaveItemsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void rows();
    void saveButtonFollowsSelection();
    void saveSelected();
    void doNotSaveAcceptsWithNothing();
    void cancelRejects();
    void alwaysSaveOption();
    void singleRowButtonWidth();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestKit::TestDocument> m_first;
    std::unique_ptr<TestKit::TestDocument> m_second;
    std::unique_ptr<UnnamedDocument> m_unnamed;
    // The order fixes the row numbers used throughout: 0 is first.cpp, 1 is second.h and 2 is the
    // unnamed document. The pointers are borrowed; the members keep ownership.
    QList<IDocument *> documents() const { return {m_first.get(), m_second.get(), m_unnamed.get()}; }
};

void tst_SaveItemsDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Opening a file does not create its directory, so "sub" has to exist first. Two directories
    // also give the rows different text in the directory column.
    QVERIFY(QDir(m_dir.path()).mkdir("sub"));
    for (const QString &name : {QStringLiteral("first.cpp"), QStringLiteral("sub/second.h")}) {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_first.reset(new TestKit::TestDocument(m_dir.filePath("first.cpp")));
    m_second.reset(new TestKit::TestDocument(m_dir.filePath("sub/second.h")));
    m_unnamed.reset(new UnnamedDocument);
}

void tst_SaveItemsDialog::form()
{
    SaveItemsDialog dialog(nullptr, documents());
    QCOMPARE(dialog.objectName(), QStringLiteral("Core__Internal__SaveItemsDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Changes"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.findChild<QLabel *>("msgLabel")->text(),
             QStringLiteral("The following files have unsaved changes:"));
    // Being the default button, Save is what the Enter key triggers.
    QVERIFY(saveButton(dialog)->isDefault());
    QVERIFY(discardButton(dialog));
    QCOMPARE(dialog.findChild<QDialogButtonBox *>("buttonBox")->buttonRole(discardButton(dialog)),
             QDialogButtonBox::DestructiveRole);
    QCOMPARE(tree(dialog)->selectionMode(), QAbstractItemView::ExtendedSelection);

    dialog.setPromptText("Close these?");
    QCOMPARE(dialog.findChild<QLabel *>("msgLabel")->text(), QStringLiteral("Close these?"));
}

void tst_SaveItemsDialog::rows()
{
    SaveItemsDialog dialog(nullptr, documents());
    QTreeWidget *t = tree(dialog);
    QCOMPARE(t->topLevelItemCount(), 3);

    QCOMPARE(t->topLevelItem(0)->text(0), QStringLiteral("first.cpp"));
    // The dialog shows paths with the platform's separators, so the expected text is converted as
    // well.
    QCOMPARE(t->topLevelItem(0)->text(1), QDir::toNativeSeparators(m_dir.path()));
    QVERIFY(!t->topLevelItem(0)->icon(0).isNull());
    QCOMPARE(t->topLevelItem(1)->text(0), QStringLiteral("second.h"));
    QCOMPARE(t->topLevelItem(1)->text(1), QDir::toNativeSeparators(m_dir.filePath("sub")));

    // A document without a file name: its proposed name, no icon, no directory.
    QCOMPARE(t->topLevelItem(2)->text(0), QStringLiteral("untitled.txt"));
    QVERIFY(t->topLevelItem(2)->text(1).isEmpty());
    QVERIFY(t->topLevelItem(2)->icon(0).isNull());
    // Each row carries its document pointer as user data, so a row can be traced to its document
    // without relying on the text shown.
    QCOMPARE(t->topLevelItem(2)->data(0, Qt::UserRole).value<IDocument *>(),
             static_cast<IDocument *>(m_unnamed.get()));
}

void tst_SaveItemsDialog::saveButtonFollowsSelection()
{
    SaveItemsDialog dialog(nullptr, documents());
    QPushButton *save = saveButton(dialog);
    QTreeWidget *t = tree(dialog);

    // All rows start selected, so 3 of 3 reads "Save All".
    QCOMPARE(t->selectedItems().count(), 3);
    QCOMPARE(save->text(), QStringLiteral("Save All"));
    QVERIFY(save->isEnabled());

    t->clearSelection();
    // With rows present but 0 of 3 selected there is nothing to save, so the button is disabled.
    QCOMPARE(save->text(), QStringLiteral("Save"));
    QVERIFY(!save->isEnabled());

    t->topLevelItem(1)->setSelected(true);
    QCOMPARE(save->text(), QStringLiteral("Save Selected"));
    QVERIFY(save->isEnabled());

    // An empty list reads "Save All" and stays enabled.
    SaveItemsDialog empty(nullptr, {});
    // Here 0 of 0 rows are selected, which counts as all of them, unlike the cleared selection
    // above.
    QCOMPARE(saveButton(empty)->text(), QStringLiteral("Save All"));
    QVERIFY(saveButton(empty)->isEnabled());
}

void tst_SaveItemsDialog::saveSelected()
{
    SaveItemsDialog dialog(nullptr, documents());
    tree(dialog)->clearSelection();
    tree(dialog)->topLevelItem(0)->setSelected(true);
    tree(dialog)->topLevelItem(2)->setSelected(true);
    // Has to be set up before exec(), which blocks in its own event loop until the dialog closes;
    // the click happens inside that loop.
    auto answerer = TestKit::answerNextModalDialog(
        [](QWidget *w) { saveButton(*static_cast<SaveItemsDialog *>(w))->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Shows that the dialog was closed through the answerer and not in some other way.
    QVERIFY(answerer->hasAnswered());
    const QList<IDocument *> chosen = dialog.documentsToSave();
    QCOMPARE(chosen.size(), 2);
    // Membership is checked instead of position, so the test does not depend on the order in which
    // selected rows are returned.
    QVERIFY(chosen.contains(m_first.get()));
    QVERIFY(chosen.contains(m_unnamed.get()));
}

void tst_SaveItemsDialog::doNotSaveAcceptsWithNothing()
{
    SaveItemsDialog dialog(nullptr, documents());
    auto answerer = TestKit::answerNextModalDialog(
        [](QWidget *w) { discardButton(*static_cast<SaveItemsDialog *>(w))->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answerer->hasAnswered());
    // All three rows are still selected, yet the list must be empty: it depends on the button used
    // as well as on the selection. Since the result is Accepted in both cases, this list is what
    // separates not saving from saving.
    QVERIFY(dialog.documentsToSave().isEmpty());
}

void tst_SaveItemsDialog::cancelRejects()
{
    SaveItemsDialog dialog(nullptr, documents());
    auto answerer = TestKit::answerNextModalDialog(TestKit::clickButton(QDialogButtonBox::Cancel));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(answerer->hasAnswered());
    QVERIFY(dialog.documentsToSave().isEmpty());

    // Escape must end the dialog in the same way as the Cancel button. A fresh dialog is used, so
    // nothing remains from the first run.
    SaveItemsDialog escaped(nullptr, documents());
    TestKit::answerNextModalDialog(
        [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    QCOMPARE(escaped.exec(), int(QDialog::Rejected));
}

void tst_SaveItemsDialog::alwaysSaveOption()
{
    SaveItemsDialog dialog(nullptr, documents());
    // A child of a dialog that is not shown is never visible, so without this call the check that
    // the box is hidden would prove nothing.
    dialog.show();
    auto box = dialog.findChild<QCheckBox *>("saveBeforeBuildCheckBox");
    QVERIFY(!box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("Automatically save all files before building"));

    dialog.showAlwaysSaveOption("Always save before running");
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("Always save before running"));
    // Offering the option must not switch it on; the user has to tick the box.
    QVERIFY(!dialog.isAlwaysSaveChecked());
    box->setChecked(true);
    QVERIFY(dialog.isAlwaysSaveChecked());
}

void tst_SaveItemsDialog::singleRowButtonWidth()
{
    // With one row "Save Selected" can never show, so it does not widen the button.
    SaveItemsDialog single(nullptr, {m_first.get()});
    SaveItemsDialog several(nullptr, documents());
    // The expected widths are measured on a real button, because they depend on the style and font
    // in use and cannot be fixed numbers.
    QPushButton probe;
    probe.setText("Save All");
    const int saveAllWidth = probe.sizeHint().width();
    probe.setText("Save Selected");
    const int saveSelectedWidth = probe.sizeHint().width();
    // If both labels were equally wide, the two comparisons below could not tell the cases apart.
    QVERIFY(saveSelectedWidth > saveAllWidth);
    QCOMPARE(saveButton(single)->minimumWidth(), saveAllWidth);
    // Reserving room for the longest label keeps the button from changing width as the selection
    // changes its text.
    QCOMPARE(saveButton(several)->minimumWidth(), saveSelectedWidth);
}

QTEST_MAIN(tst_SaveItemsDialog)
#include "tst_saveitemsdialog.moc"
