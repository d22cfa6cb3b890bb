#pragma once

#include "context.h"
#include "core_global.h"

#include <utils/outputformat.h>

#include <QPlainTextEdit>
#include <QVector>

namespace Utils {
class OutputFormatter;
}

namespace Core {

class IContext;

// The text view of output panes: text arrives in chunks at the end, the view follows it while
// the user has not scrolled away, the number of lines is bounded, and the links a formatter
// writes can be clicked. While it has the focus the standard edit commands act on it.
class CORE_EXPORT OutputWindow : public QPlainTextEdit
{
    Q_OBJECT

public:
    OutputWindow(Core::Context context, QWidget *parent = nullptr);
    ~OutputWindow() override;

    Utils::OutputFormatter *formatter() const;
    void setFormatter(Utils::OutputFormatter *formatter);

    // Needs a formatter; lines beyond the limit push the oldest ones out.
    void appendMessage(const QString &output, Utils::OutputFormat format);
    // Works without a formatter; once the limit is reached, further text is dropped after one
    // notice until the view is cleared.
    void appendText(const QString &text, const QTextCharFormat &format = QTextCharFormat());

    void grayOutOldContent();
    void clear();

    void scrollToBottom();
    bool isScrollbarAtBottom() const;

    void setMaxLineCount(int count);
    int maxLineCount() const { return m_maxLineCount; }

    void enableUndoRedo();

    // Withholds a trailing newline until the next text, so that the view never ends in an
    // empty line.
    QString doNewlineEnfocement(const QString &text);

public slots:
    void setWordWrapEnabled(bool wrap);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *ev) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *) override;

private:
    void dropOldestLines();

    IContext *m_outputWindowContext = nullptr;
    Utils::OutputFormatter *m_formatter = nullptr;
    bool m_enforceNewline = false;
    bool m_scrollToBottom = false;
    bool m_linksActive = true;
    bool m_mousePressed = false;
    int m_maxLineCount = 100000;
    // Undo, redo, cut, copy, paste and select all, as registered for the context.
    QVector<QAction *> m_editActions;
};

} // namespace Core
