/*
 * A text view for program output that follows the end of the text, opens links through a formatter
 * and limits its length. Text comes in through appendMessage(), which lets the formatter write it,
 * or through appendText(), which inserts it directly. Both hold back a trailing line break in
 * m_enforceNewline until more text arrives, so no empty line stands at the end. Both also note
 * whether the view was at the bottom before they insert, and scroll only in that case. The edit
 * actions and the context object are registered in the constructor and taken back in the
 * destructor.
 */
#include "outputwindow.h"

#include "actionmanager/actionmanager.h"
#include "coreconstants.h"
#include "icontext.h"
#include "icore.h"

#include <utils/outputformatter.h>
#include <utils/qtcassert.h>

#include <QAction>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace Core {

// Matched by position with m_editActions in the constructor and the destructor, so both lists need
// the same order and length.
static const char *const editCommandIds[] = { Constants::UNDO, Constants::REDO, Constants::CUT,
    Constants::COPY, Constants::PASTE, Constants::SELECTALL };

OutputWindow::OutputWindow(Context context, QWidget *parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);

    m_outputWindowContext = new IContext;
    m_outputWindowContext->setContext(context);
    m_outputWindowContext->setWidget(this);
    // A view made without a running core (a tool of its own) takes part in no context.
    if (ICore::instance())
        ICore::addContextObject(m_outputWindowContext);

    // The undo and redo commands show the text of the action that stands behind them.
    auto undoAction = new QAction(tr("&Undo"), this);
    auto redoAction = new QAction(tr("&Redo"), this);
    auto cutAction = new QAction(tr("Cu&t"), this);
    auto copyAction = new QAction(tr("&Copy"), this);
    auto pasteAction = new QAction(tr("&Paste"), this);
    auto selectAllAction = new QAction(tr("Select &All"), this);

    m_editActions = { undoAction, redoAction, cutAction, copyAction, pasteAction, selectAllAction };
    if (ActionManager::instance()) {
        for (int i = 0; i < m_editActions.size(); ++i)
            ActionManager::registerAction(m_editActions.at(i), Id(editCommandIds[i]), context, false);
    }

    connect(undoAction, &QAction::triggered, this, &QPlainTextEdit::undo);
    connect(redoAction, &QAction::triggered, this, &QPlainTextEdit::redo);
    connect(cutAction, &QAction::triggered, this, &QPlainTextEdit::cut);
    connect(copyAction, &QAction::triggered, this, &QPlainTextEdit::copy);
    connect(pasteAction, &QAction::triggered, this, &QPlainTextEdit::paste);
    connect(selectAllAction, &QAction::triggered, this, &QPlainTextEdit::selectAll);

    // Cut and copy both follow copyAvailable, which reports whether there is a selection. Paste
    // and select all have no such signal here and stay enabled.
    connect(this, &QPlainTextEdit::undoAvailable, undoAction, &QAction::setEnabled);
    connect(this, &QPlainTextEdit::redoAvailable, redoAction, &QAction::setEnabled);
    connect(this, &QPlainTextEdit::copyAvailable, cutAction, &QAction::setEnabled);
    connect(this, &QPlainTextEdit::copyAvailable, copyAction, &QAction::setEnabled);

    // The signals above report changes only, so the state for a new, empty view has to be set by
    // hand.
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    cutAction->setEnabled(false);
    copyAction->setEnabled(false);
}

OutputWindow::~OutputWindow()
{
    // A later view for the same context registers its own actions: leave no dead entries.
    if (ActionManager::instance()) {
        // The actions are children of this view and still alive here; QObject deletes them after
        // this destructor body has run.
        for (int i = 0; i < m_editActions.size(); ++i)
            ActionManager::unregisterAction(m_editActions.at(i), Id(editCommandIds[i]));
    }
    if (ICore::instance())
        ICore::removeContextObject(m_outputWindowContext);
    delete m_outputWindowContext;
}

Utils::OutputFormatter *OutputWindow::formatter() const
{
    return m_formatter;
}

void OutputWindow::setFormatter(Utils::OutputFormatter *formatter)
{
    m_formatter = formatter;
    if (m_formatter)
        m_formatter->setPlainTextEdit(this);
}

void OutputWindow::mousePressEvent(QMouseEvent *e)
{
    m_mousePressed = true;
    QPlainTextEdit::mousePressEvent(e);
}

void OutputWindow::mouseReleaseEvent(QMouseEvent *e)
{
    m_mousePressed = false;
    if (m_linksActive) {
        const QString href = anchorAt(e->pos());
        if (m_formatter)
            m_formatter->handleLink(href);
    }
    // A selection that ended on a link must not open it; the next plain click may.
    m_linksActive = true;
    QPlainTextEdit::mouseReleaseEvent(e);
}

// Dragging out a selection switches links off until the button is released, so the hand cursor
// does not appear over a link in the meantime.
void OutputWindow::mouseMoveEvent(QMouseEvent *e)
{
    if (m_mousePressed && textCursor().hasSelection()) {
        m_linksActive = false;
        viewport()->setCursor(Qt::IBeamCursor);
    } else if (m_linksActive && !anchorAt(e->pos()).isEmpty()) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->setCursor(Qt::IBeamCursor);
    }
    QPlainTextEdit::mouseMoveEvent(e);
}

void OutputWindow::keyPressEvent(QKeyEvent *ev)
{
    QPlainTextEdit::keyPressEvent(ev);
    // The view's cursor may already sit at the document's end while the scroll bar does not.
    if (ev->matches(QKeySequence::MoveToStartOfDocument))
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (ev->matches(QKeySequence::MoveToEndOfDocument))
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
}

void OutputWindow::resizeEvent(QResizeEvent *e)
{
    // Read before the base class handles the event, because the new size changes the scroll bar's
    // maximum and the answer with it.
    const bool atBottom = isScrollbarAtBottom();
    QPlainTextEdit::resizeEvent(e);
    if (atBottom)
        scrollToBottom();
}

void OutputWindow::showEvent(QShowEvent *e)
{
    QPlainTextEdit::showEvent(e);
    // Text may have been added while the view was hidden, so the scrolling is made up for when it
    // appears.
    if (m_scrollToBottom)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    m_scrollToBottom = false;
}

// Pays the line break owed from the last call, then holds back one at the end of this text. "a\n"
// is written as "a", and a following "b\n" as "\nb". Of several trailing breaks only one is held
// back, and an empty text leaves the debt in place: "" becomes "\n" and is chopped to "" again.
QString OutputWindow::doNewlineEnfocement(const QString &text)
{
    m_scrollToBottom = true;
    QString result = text;
    if (m_enforceNewline) {
        result.prepend(QLatin1Char('\n'));
        m_enforceNewline = false;
    }
    if (result.endsWith(QLatin1Char('\n'))) {
        m_enforceNewline = true;
        result.chop(1);
    }
    return result;
}

void OutputWindow::appendMessage(const QString &output, Utils::OutputFormat format)
{
    // Without a formatter nobody could write the text.
    QTC_ASSERT(m_formatter, return);

    QString out = output;
    out.remove(QLatin1Char('\r'));
    // The oldest lines beyond the limit go once the text is in (dropOldestLines below). The
    // document's own block limit would do the same after every single insertion, at several
    // times the cost of the appending itself; like that limit, a message keeps no undo steps.
    setUndoRedoEnabled(false);
    // Taken before the text goes in, as the insertion moves the maximum. A reader who has scrolled
    // up keeps the position.
    const bool atBottom = isScrollbarAtBottom();

    if (format == Utils::StdOutFormatSameLine || format == Utils::StdErrFormatSameLine) {
        const bool newlineOwed = m_enforceNewline;
        m_scrollToBottom = true;
        m_enforceNewline = false;

        int start = 0;
        if (!newlineOwed) {
            const int newline = out.indexOf(QLatin1Char('\n'));
            moveCursor(QTextCursor::End);
            if (newline != -1) {
                // Continues the line the previous text left open.
                m_formatter->appendMessage(out.left(newline), format);
                start = newline + 1;
            }
        }

        QString rest = out.mid(start);
        // Nothing is left after the first line break, so the break itself is owed. On an open
        // line, "50%\n" writes "50%" and ends here, while "50%\nok\n" writes "50%" and then "\nok"
        // and owes the last break.
        if (rest.isEmpty()) {
            m_enforceNewline = true;
        } else {
            if (rest.endsWith(QLatin1Char('\n'))) {
                m_enforceNewline = true;
                rest.chop(1);
            }
            m_formatter->appendMessage(QLatin1Char('\n') + rest, format);
        }
    } else {
        m_formatter->appendMessage(doNewlineEnfocement(out), format);
    }

    // Runs while undo is still off, so the removal leaves no undo step, and before the scrolling,
    // because it changes the maximum.
    dropOldestLines();
    if (atBottom)
        scrollToBottom();
    enableUndoRedo();
}

// A limit of zero or less means no limit. With 1005 blocks and a limit of 1000 the excess is 5;
// block number 5 is the sixth, so selecting from the start up to it takes exactly the first five
// with their line breaks.
void OutputWindow::dropOldestLines()
{
    if (m_maxLineCount <= 0)
        return;
    const int excess = document()->blockCount() - m_maxLineCount;
    if (excess <= 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(document()->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void OutputWindow::appendText(const QString &textIn, const QTextCharFormat &format)
{
    QString text = textIn;
    text.remove(QLatin1Char('\r'));
    // Unlike appendMessage(), which drops the oldest lines, this keeps the old text and refuses
    // new text once the limit is exceeded.
    if (m_maxLineCount > 0 && document()->blockCount() > m_maxLineCount)
        return;
    const bool atBottom = isScrollbarAtBottom();
    QTextCursor cursor(document());
    // The edit block first: outside one, moving the cursor lays out the last line to learn
    // its x position.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(doNewlineEnfocement(text), format);

    if (m_maxLineCount > 0 && document()->blockCount() > m_maxLineCount) {
        QTextCharFormat tmp;
        tmp.setFontWeight(QFont::Bold);
        cursor.insertText(tr("Additional output omitted\n"), tmp);
    }

    cursor.endEditBlock();
    if (atBottom)
        scrollToBottom();
}

// Also true when everything fits into the view, because value and maximum are equal then.
bool OutputWindow::isScrollbarAtBottom() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->maximum();
}

void OutputWindow::clear()
{
    // A break owed to the removed text would otherwise put an empty line at the top of the new
    // one.
    m_enforceNewline = false;
    QPlainTextEdit::clear();
}

void OutputWindow::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    // The first setValue may have laid out more text and so moved the maximum.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void OutputWindow::grayOutOldContent()
{
    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    // Saved because the merge below greys the whole document. It is put back at the end, so that
    // new text does not come out grey.
    const QTextCharFormat endFormat = end.charFormat();

    end.select(QTextCursor::Document);
    QTextCharFormat format;
    const QColor base = palette().base().color();
    const QColor text = palette().text().color();
    // Halfway between text and background colour: black on white gives int(127.5) = 127 for each
    // channel.
    format.setForeground(QBrush(QColor(int(0.5 * text.red() + 0.5 * base.red()),
        int(0.5 * text.green() + 0.5 * base.green()), int(0.5 * text.blue() + 0.5 * base.blue()))));
    end.mergeCharFormat(format);

    end.movePosition(QTextCursor::End);
    end.setCharFormat(endFormat);
    end.insertBlock(QTextBlockFormat());
}

// Stores the limit twice. The document's own limit holds until enableUndoRedo() clears it; from
// then on dropOldestLines() and appendText() work with m_maxLineCount.
void OutputWindow::setMaxLineCount(int count)
{
    m_maxLineCount = count;
    document()->setMaximumBlockCount(count);
}

void OutputWindow::enableUndoRedo()
{
    // Cleared first, because a document with a block limit keeps no undo history.
    document()->setMaximumBlockCount(0);
    setUndoRedoEnabled(true);
}

void OutputWindow::setWordWrapEnabled(bool wrap)
{
    setWordWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

} // namespace Core
