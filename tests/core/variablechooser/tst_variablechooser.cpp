// The variable chooser: it follows the focus among the marked edits of its parent, puts its
// button into the current line edit, and inserts "%{name}" into the current edit.

#include <core/variablechooser.h>
#include <core/variablemanager.h>
#include <utils/iconbutton.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Core::VariableChooser;

// Each test gets a new window with five edits and a chooser, while the variable manager lasts for
// the whole run. The pointers to the edits and the chooser are plain, because the window owns
// those widgets, and they are valid only between init() and cleanup().
class tst_VariableChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsVariablesWithDescriptions();
    void followsFocusBetweenMarkedEdits();
    void insertsIntoTheCurrentEdit();
    void unmarkedEditHidesTheChooser();
    void focusElsewhereChangesNothing();
    void escapeCloses();

private:
    void focus(QWidget *widget);
    // Returns null when the edit has no button, so the tests use it to see which line edit is
    // current.
    Utils::IconButton *button(QLineEdit *edit) const
    {
        return edit->findChild<Utils::IconButton *>();
    }

    std::unique_ptr<Core::VariableManager> m_variables;
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    QLineEdit *m_plain = nullptr;
    QPlainTextEdit *m_plainText = nullptr;
    QTextEdit *m_text = nullptr;
    VariableChooser *m_chooser = nullptr;
    // Has no parent, so it is a window of its own and not among the edits under the chooser's
    // parent.
    std::unique_ptr<QLineEdit> m_outside;
};

void tst_VariableChooser::initTestCase()
{
    m_variables.reset(new Core::VariableManager);
    m_variables->registerVariable("CurrentDocument:FilePath", "Full path of the current document.");
    // Registered last and without a description, to show that the list is sorted and that an empty
    // description is shown as such.
    m_variables->registerVariable("Alpha", QString());
}

void tst_VariableChooser::init()
{
    m_window.reset(new QWidget);
    auto layout = new QVBoxLayout(m_window.get());
    m_first = new QLineEdit;
    m_second = new QLineEdit;
    m_plain = new QLineEdit;
    m_plainText = new QPlainTextEdit;
    m_text = new QTextEdit;
    for (QWidget *w : { static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_second),
             static_cast<QWidget *>(m_plain), static_cast<QWidget *>(m_plainText),
             static_cast<QWidget *>(m_text) }) {
        layout->addWidget(w);
    }
    // The marks are set before the chooser is created. The plain edit carries an explicit false,
    // so a check for the mere presence of the property would not be enough.
    m_first->setProperty("Veltranix.VariableSupport", true);
    m_second->setProperty("Veltranix.VariableSupport", true);
    m_plain->setProperty("Veltranix.VariableSupport", false);
    m_plainText->setProperty("Veltranix.VariableSupport", true);
    m_text->setProperty("Veltranix.VariableSupport", true);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // A failure here leaves init() before the chooser exists, and Qt Test then skips the test
    // function.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_chooser = new VariableChooser(m_window.get());
    m_outside.reset(new QLineEdit);
    m_outside->setProperty("Veltranix.VariableSupport", true);
}

void tst_VariableChooser::cleanup()
{
    m_outside.reset();
    m_window.reset();
}

void tst_VariableChooser::focus(QWidget *widget)
{
    // QApplication::focusWidget() reports a widget of the active window only, so the window is
    // activated first. The wait is needed because activation may arrive later through the event
    // loop.
    widget->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

void tst_VariableChooser::listsVariablesWithDescriptions()
{
    auto list = m_chooser->findChild<QListWidget *>("variableList");
    auto description = m_chooser->findChild<QLabel *>("variableDescription");
    QVERIFY(list && description);
    QCOMPARE(m_chooser->windowTitle(), QString("Variables"));
    QCOMPARE(description->text(), QString("Select a variable to insert."));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QString("Alpha"));
    QCOMPARE(list->item(1)->text(), QString("CurrentDocument:FilePath"));
    list->setCurrentRow(1);
    QCOMPARE(description->text(), QString("Full path of the current document."));
    // Alpha has a null description. QCOMPARE treats null and empty strings as equal, so this
    // checks for an empty label, not for the hint, which returns only when no row is current.
    list->setCurrentRow(0);
    QCOMPARE(description->text(), QString());
    list->setCurrentRow(-1);
    QCOMPARE(description->text(), QString("Select a variable to insert."));
}

void tst_VariableChooser::followsFocusBetweenMarkedEdits()
{
    focus(m_first);
    Utils::IconButton *iconButton = button(m_first);
    QVERIFY(iconButton);
    QVERIFY(iconButton->isVisible());
    QCOMPARE(iconButton->toolTip(), QString("Insert variable"));
    // A 16 pixel pixmap: a right margin of 24.
    QCOMPARE(iconButton->pixmap().width(), 16);
    // The margin is the pixmap width plus 8, and the button below is the pixmap width plus 12. In
    // an edit 200 pixels wide the button would start at x = 172.
    QCOMPARE(m_first->textMargins().right(), 24);
    QCOMPARE(iconButton->geometry(), QRect(m_first->width() - 28, 0, 28, m_first->height()));

    iconButton->click();
    QTRY_VERIFY(m_chooser->isVisible());

    focus(m_second);
    // The same button object moves from edit to edit, and the edit it leaves gets its margins
    // back.
    QCOMPARE(button(m_second), iconButton);
    QVERIFY(!button(m_first));
    QCOMPARE(m_first->textMargins(), QMargins());
    QCOMPARE(m_second->textMargins().right(), 24);
    QVERIFY(m_chooser->isVisible());

    // A marked plain text edit is a target without a button.
    focus(m_plainText);
    QVERIFY(!button(m_second));
    QCOMPARE(m_second->textMargins(), QMargins());
    QVERIFY(m_chooser->isVisible());
}

void tst_VariableChooser::insertsIntoTheCurrentEdit()
{
    auto list = m_chooser->findChild<QListWidget *>("variableList");
    m_first->setText("before AFTER");
    // "before " takes positions 0 to 6, so the selection from 7 with length 5 is "AFTER", which
    // the insertion replaces.
    m_first->setSelection(7, 5);
    focus(m_first);
    // Selected again after the focus change, so that the test does not depend on what that change
    // does to a selection.
    m_first->setSelection(7, 5);
    // The focus moving into the chooser's own list keeps the target.
    m_chooser->show();
    focus(list);
    // Emitted directly in place of a double click or a key press. Row 1 is the long name, as Alpha
    // sorts first.
    emit list->itemActivated(list->item(1));
    QCOMPARE(m_first->text(), QString("before %{CurrentDocument:FilePath}"));

    focus(m_text);
    m_text->setPlainText("x");
    // setPlainText() leaves the cursor at the start, where the insertion would give "%{Alpha}x".
    m_text->moveCursor(QTextCursor::End);
    emit list->itemActivated(list->item(0));
    QCOMPARE(m_text->toPlainText(), QString("x%{Alpha}"));
    focus(m_plainText);
    emit list->itemActivated(list->item(0));
    QCOMPARE(m_plainText->toPlainText(), QString("%{Alpha}"));
}

void tst_VariableChooser::unmarkedEditHidesTheChooser()
{
    focus(m_first);
    button(m_first)->click();
    QTRY_VERIFY(m_chooser->isVisible());
    focus(m_plain);
    QVERIFY(!m_chooser->isVisible());
    QVERIFY(!button(m_first));
    QVERIFY(!button(m_plain));
    QCOMPARE(m_first->textMargins(), QMargins());
    // Nothing is inserted without a target.
    auto list = m_chooser->findChild<QListWidget *>("variableList");
    emit list->itemActivated(list->item(0));
    QVERIFY(m_plain->text().isEmpty());
}

void tst_VariableChooser::focusElsewhereChangesNothing()
{
    focus(m_first);
    button(m_first)->click();
    QTRY_VERIFY(m_chooser->isVisible());
    // This edit is marked too, but it lies outside the chooser's parent. The chooser therefore
    // stays open and keeps its button in the first edit.
    m_outside->show();
    focus(m_outside.get());
    QVERIFY(m_chooser->isVisible());
    QVERIFY(button(m_first));
    QVERIFY(!button(m_outside.get()));
}

void tst_VariableChooser::escapeCloses()
{
    m_chooser->show();
    QTRY_VERIFY(m_chooser->isVisible());
    // Escape closes only without a modifier.
    QTest::keyClick(m_chooser, Qt::Key_Escape, Qt::ShiftModifier);
    QCoreApplication::processEvents(); // the close would come from a zero timer
    QVERIFY(m_chooser->isVisible());
    QTest::keyClick(m_chooser, Qt::Key_Escape);
    QTRY_VERIFY(!m_chooser->isVisible());
}

QTEST_MAIN(tst_VariableChooser)

#include "tst_variablechooser.moc"
