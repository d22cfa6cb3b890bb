// The output text view: newline handling, the line limit, following the end of the text,
// links handed to a formatter and the edit commands it takes part in. The view registers its
// commands with the running core, which creates process-wide singletons, so this suite has its
// own executable.

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/outputwindow.h>
#include <corestarter.h>
#include <utils/outputformatter.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

using namespace Core;

namespace {

// Writes like the base formatter and remembers what it was handed; one word of a text can be
// turned into a link.
class RecordingFormatter : public Utils::OutputFormatter
{
public:
    void appendMessage(const QString &text, Utils::OutputFormat format) override
    {
        handed.append(text);
        formats.append(format);
        const int at = linkWord.isEmpty() ? -1 : text.indexOf(linkWord);
        if (at < 0) {
            Utils::OutputFormatter::appendMessage(text, format);
            return;
        }
        Utils::OutputFormatter::appendMessage(text.left(at), format);
        QTextCursor cursor(plainTextEdit()->document());
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(linkHref);
        cursor.insertText(linkWord, link);
        Utils::OutputFormatter::appendMessage(text.mid(at + linkWord.size()), format);
    }
    void handleLink(const QString &href) override { links.append(href); }

    QStringList handed;
    QList<Utils::OutputFormat> formats;
    QStringList links;
    QString linkWord;
    QString linkHref;
};

// The centre of the character at the position, in viewport coordinates.
QPoint pointAt(OutputWindow &w, int position)
{
    QTextCursor c(w.document());
    c.setPosition(position);
    const QRect left = w.cursorRect(c);
    c.setPosition(position + 1);
    const QRect right = w.cursorRect(c);
    return QPoint((left.x() + right.x()) / 2, left.center().y());
}

// A mouse move with the buttons held, as the window system sends it.
void moveMouse(OutputWindow &w, const QPoint &to, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(
        QEvent::MouseMove, to, w.viewport()->mapToGlobal(to), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w.viewport(), &move);
}

// Shows w with formatter turning "main.cpp" into a link to "file:///src/main.cpp", and one error
// line holding it; false when the window did not come up.
bool showLinkLine(OutputWindow &w, RecordingFormatter &formatter)
{
    formatter.linkWord = QLatin1String("main.cpp");
    formatter.linkHref = QLatin1String("file:///src/main.cpp");
    w.setFormatter(&formatter);
    w.resize(400, 200);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    w.appendMessage(QLatin1String("error in main.cpp here\n"), Utils::ErrorMessageFormat);
    return true;
}

void fill(OutputWindow &w, int lines)
{
    for (int i = 0; i < lines; ++i)
        w.appendText(QString::number(i) + QLatin1Char('\n'));
}

} // namespace

class tst_OutputWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void newlineHandling_data();
    void newlineHandling();
    void lineLimitDropsTextAfterOneNotice();
    void noLineLimitKeepsEverything();
    void sameLineFormats_data();
    void sameLineFormats();
    void messagesPushOldLinesOut();
    void messageWithoutFormatterIsIgnored();
    void followsTheEndUnlessScrolledAway();
    void opensAtTheEndAfterNewText();
    void documentStartAndEndKeysMoveTheScrollBar();
    void clickOnLinkGoesToFormatter();
    void dragAcrossLinkDoesNotOpenIt();
    void grayOutOldContent();
    void editCommandsActOnFocusedView();
    void wordWrap();

private:
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
};

void tst_OutputWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());
}

void tst_OutputWindow::cleanupTestCase()
{
    m_core.stop();
}

void tst_OutputWindow::newlineHandling_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("shown");

    QTest::newRow("trailing newline withheld") << QStringList({ "a\n", "b\n" }) << "a\nb";
    QTest::newRow("third text on a line of its own")
        << QStringList({ "a\n", "b\n", "c" }) << "a\nb\nc";
    QTest::newRow("text without newline continues the line")
        << QStringList({ "a", "b\n", "c" }) << "ab\nc";
    QTest::newRow("empty line in between") << QStringList({ "a\n", "\n", "b\n" }) << "a\n\nb";
    QTest::newRow("only one newline withheld") << QStringList({ "a\n\n", "b" }) << "a\n\nb";
    QTest::newRow("CR LF") << QStringList({ "x\r\ny\r\n", "z" }) << "x\ny\nz";
    QTest::newRow("lone CR is dropped") << QStringList({ "12345\rab" }) << "12345ab";
}

void tst_OutputWindow::newlineHandling()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, shown);
    OutputWindow w(Context("Test.Output.Newlines"));
    for (const QString &text : qAsConst(texts))
        w.appendText(text);
    QCOMPARE(w.toPlainText(), shown);

    // Clearing forgets a withheld newline: the next text starts on the first line.
    w.appendText(QLatin1String("last\n"));
    w.clear();
    w.appendText(QLatin1String("first"));
    QCOMPARE(w.toPlainText(), QLatin1String("first"));
}

void tst_OutputWindow::lineLimitDropsTextAfterOneNotice()
{
    OutputWindow w(Context("Test.Output.Limit"));
    QCOMPARE(w.maxLineCount(), 100000);
    w.setMaxLineCount(3);
    QCOMPARE(w.maxLineCount(), 3);
    QCOMPARE(w.document()->maximumBlockCount(), 3);
    // Lift the document's own bound, as every message does: then only the view's limit counts.
    w.enableUndoRedo();
    QCOMPARE(w.document()->maximumBlockCount(), 0);

    for (const char *text : { "one\n", "two\n", "three\n", "four\n" })
        w.appendText(QLatin1String(text));
    QCOMPARE(w.toPlainText(), QLatin1String("one\ntwo\nthree\nfourAdditional output omitted\n"));

    // The notice is bold and starts right after the text that crossed the limit.
    QTextCursor c(w.document()->findBlockByNumber(3));
    c.setPosition(c.block().position() + 5);
    QCOMPARE(c.charFormat().fontWeight(), 75);
    c.setPosition(c.block().position() + 2);
    QVERIFY(c.charFormat().fontWeight() != 75);

    w.appendText(QLatin1String("five\n"));
    w.appendText(QLatin1String("six"));
    QCOMPARE(w.toPlainText(), QLatin1String("one\ntwo\nthree\nfourAdditional output omitted\n"));

    w.clear();
    w.appendText(QLatin1String("again\n"));
    QCOMPARE(w.toPlainText(), QLatin1String("again"));
}

void tst_OutputWindow::noLineLimitKeepsEverything()
{
    OutputWindow w(Context("Test.Output.NoLimit"));
    w.setMaxLineCount(0);
    fill(w, 250);
    QCOMPARE(w.document()->blockCount(), 250);
    QVERIFY(!w.toPlainText().contains(QLatin1String("omitted")));
}

void tst_OutputWindow::sameLineFormats_data()
{
    QTest::addColumn<bool>("owed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("handed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("owedAfter");

    QTest::newRow("continues, then a new line")
        << false << "abc\ndef" << QStringList({ "abc", "\ndef" }) << "xabc\ndef" << false;
    QTest::newRow("no newline at all") << false << "abc" << QStringList({ "\nabc" }) << "x\nabc"
                                       << false;
    QTest::newRow("ends in a newline")
        << false << "abc\n" << QStringList({ "abc" }) << "xabc" << true;
    QTest::newRow("newline owed") << true << "abc" << QStringList({ "\nabc" }) << "x\nabc"
                                  << false;
    QTest::newRow("newline owed, text ends in one")
        << true << "abc\n" << QStringList({ "\nabc" }) << "x\nabc" << true;
}

void tst_OutputWindow::sameLineFormats()
{
    QFETCH(bool, owed);
    QFETCH(QString, text);
    QFETCH(QStringList, handed);
    QFETCH(QString, shown);
    QFETCH(bool, owedAfter);

    for (Utils::OutputFormat format : { Utils::StdOutFormatSameLine, Utils::StdErrFormatSameLine }) {
        OutputWindow w(Context("Test.Output.SameLine"));
        RecordingFormatter formatter;
        w.setFormatter(&formatter);
        QCOMPARE(w.formatter(), &formatter);
        QCOMPARE(formatter.plainTextEdit(), &w);

        w.appendMessage(QLatin1String(owed ? "x\n" : "x"), Utils::StdOutFormat);
        formatter.handed.clear();
        formatter.formats.clear();

        w.appendMessage(text, format);
        QCOMPARE(formatter.handed, handed);
        for (Utils::OutputFormat f : qAsConst(formatter.formats))
            QCOMPARE(f, format);
        QCOMPARE(w.toPlainText(), shown);

        // Whether a newline is owed shows in where plain text goes next.
        w.appendMessage(QLatin1String("next"), Utils::StdOutFormat);
        QCOMPARE(w.toPlainText().endsWith(QLatin1String("\nnext")), owedAfter);
    }
}

void tst_OutputWindow::messagesPushOldLinesOut()
{
    OutputWindow w(Context("Test.Output.Messages"));
    RecordingFormatter formatter;
    w.setFormatter(&formatter);
    w.setMaxLineCount(3);
    for (const char *text : { "one\n", "two\n", "three\n", "four\n", "five\n" })
        w.appendMessage(QLatin1String(text), Utils::NormalMessageFormat);
    // The oldest lines go; nothing is dropped from the end and no notice is written.
    QCOMPARE(w.toPlainText(), QLatin1String("three\nfour\nfive"));
    // Between messages the document is unbounded again and undo works.
    QCOMPARE(w.document()->maximumBlockCount(), 0);
    QVERIFY(w.isUndoRedoEnabled());
    // The "\r" of a line end is never handed on.
    w.appendMessage(QLatin1String("six\r\n"), Utils::NormalMessageFormat);
    QCOMPARE(formatter.handed.last(), QLatin1String("\nsix"));
}

void tst_OutputWindow::messageWithoutFormatterIsIgnored()
{
    OutputWindow w(Context("Test.Output.NoFormatter"));
    w.appendText(QLatin1String("kept\n"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String("m_formatter")));
    w.appendMessage(QLatin1String("lost\n"), Utils::StdOutFormat);
    QCOMPARE(w.toPlainText(), QLatin1String("kept"));
    // A click needs no formatter either.
    QTest::mouseClick(w.viewport(), Qt::LeftButton);
}

void tst_OutputWindow::followsTheEndUnlessScrolledAway()
{
    OutputWindow w(Context("Test.Output.Scroll"));
    w.resize(300, 120);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QScrollBar *bar = w.verticalScrollBar();

    fill(w, 200);
    QVERIFY(bar->maximum() > 0);
    QVERIFY(w.isScrollbarAtBottom());
    QCOMPARE(bar->value(), bar->maximum());

    // Across a resize the view stays at the end.
    w.resize(300, 200);
    QTRY_COMPARE(w.size(), QSize(300, 200));
    fill(w, 10);
    QVERIFY(w.isScrollbarAtBottom());

    // Scrolled up by the user, the view stays where it is.
    bar->setValue(10);
    fill(w, 20);
    QCOMPARE(bar->value(), 10);
    QVERIFY(!w.isScrollbarAtBottom());

    w.scrollToBottom();
    QVERIFY(w.isScrollbarAtBottom());
}

void tst_OutputWindow::opensAtTheEndAfterNewText()
{
    OutputWindow w(Context("Test.Output.Show"));
    w.resize(300, 120);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    fill(w, 200);
    w.verticalScrollBar()->setValue(0);
    w.hide();
    w.appendText(QLatin1String("one more\n"));
    QCOMPARE(w.verticalScrollBar()->value(), 0);
    w.show();
    QVERIFY(w.isScrollbarAtBottom());

    // Without new text a view opens where it was left.
    w.verticalScrollBar()->setValue(5);
    w.hide();
    w.show();
    QCOMPARE(w.verticalScrollBar()->value(), 5);
}

void tst_OutputWindow::documentStartAndEndKeysMoveTheScrollBar()
{
    OutputWindow w(Context("Test.Output.Keys"));
    w.setReadOnly(true);
    w.resize(300, 120);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    fill(w, 200);
    QScrollBar *bar = w.verticalScrollBar();

    QTest::keyClick(&w, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->minimum());
    QTest::keyClick(&w, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->maximum());
}

void tst_OutputWindow::clickOnLinkGoesToFormatter()
{
    OutputWindow w(Context("Test.Output.Links"));
    RecordingFormatter formatter;
    QVERIFY(showLinkLine(w, formatter));

    const int linkAt = w.toPlainText().indexOf(QLatin1String("main.cpp"));
    moveMouse(w, pointAt(w, linkAt + 2));
    QCOMPARE(w.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, pointAt(w, linkAt + 2));
    QCOMPARE(formatter.links, QStringList({ "file:///src/main.cpp" }));

    moveMouse(w, pointAt(w, 1));
    QCOMPARE(w.viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, pointAt(w, 1));
    QCOMPARE(formatter.links, QStringList({ "file:///src/main.cpp", QString() }));
}

void tst_OutputWindow::dragAcrossLinkDoesNotOpenIt()
{
    OutputWindow w(Context("Test.Output.Drag"));
    RecordingFormatter formatter;
    QVERIFY(showLinkLine(w, formatter));
    const int linkAt = w.toPlainText().indexOf(QLatin1String("main.cpp"));

    const QPoint from = pointAt(w, 1);
    const QPoint to = pointAt(w, linkAt + 3);
    QTest::mousePress(w.viewport(), Qt::LeftButton, {}, from);
    // A drag is a run of moves: the selection that the first one makes turns the links off.
    moveMouse(w, pointAt(w, linkAt + 1), Qt::LeftButton);
    moveMouse(w, to, Qt::LeftButton);
    QVERIFY(w.textCursor().hasSelection());
    QCOMPARE(w.viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, to);
    QVERIFY(formatter.links.isEmpty());

    // The next plain click on the link opens it again.
    QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(formatter.links, QStringList({ "file:///src/main.cpp" }));
}

void tst_OutputWindow::grayOutOldContent()
{
    OutputWindow w(Context("Test.Output.Gray"));
    QPalette palette = w.palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::Text, QColor(0, 0, 100));
    w.setPalette(palette);
    w.appendText(QLatin1String("old line\n"));
    w.grayOutOldContent();

    QTextCursor c(w.document());
    c.setPosition(2);
    QCOMPARE(c.charFormat().foreground().color(), QColor(127, 127, 177));
    // A new line waits for the next text, which is not greyed.
    QCOMPARE(w.document()->blockCount(), 2);
    w.appendText(QLatin1String("new"));
    QCOMPARE(w.toPlainText(), QLatin1String("old line\n\nnew"));
    c.setPosition(w.document()->lastBlock().position() + 1);
    QVERIFY(c.charFormat().foreground().color() != QColor(127, 127, 177));
}

void tst_OutputWindow::editCommandsActOnFocusedView()
{
    QWidget *mw = ICore::mainWindow();
    auto w = new OutputWindow(Context("Test.Output.Edit"), mw);
    w->setReadOnly(true);
    w->appendText(QLatin1String("some text\n"));
    w->show();
    QApplication::setActiveWindow(mw);
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());

    Command *selectAll = ActionManager::command(Id("Veltranix.SelectAll"));
    Command *copy = ActionManager::command(Id("Veltranix.Copy"));
    QVERIFY(selectAll && copy);
    QTRY_VERIFY(selectAll->isActive());
    QVERIFY(!copy->action()->isEnabled());
    selectAll->action()->trigger();
    QCOMPARE(w->textCursor().selectedText(), QLatin1String("some text"));
    // The copy command follows the selection.
    QTRY_VERIFY(copy->action()->isEnabled());

    for (const char *id : { "Veltranix.Undo", "Veltranix.Redo", "Veltranix.Cut", "Veltranix.Paste" })
        QVERIFY2(ActionManager::command(Id(id)), id);
    delete w;
}

void tst_OutputWindow::wordWrap()
{
    OutputWindow w(Context("Test.Output.Wrap"));
    w.setWordWrapEnabled(false);
    QCOMPARE(w.wordWrapMode(), QTextOption::NoWrap);
    QVERIFY(QMetaObject::invokeMethod(&w, "setWordWrapEnabled", Q_ARG(bool, true)));
    QCOMPARE(w.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QTEST_MAIN(tst_OutputWindow)

#include "tst_outputwindow.moc"
