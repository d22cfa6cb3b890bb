#include "outputformatter.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

namespace Utils {

class OutputFormatterPrivate
{
public:
    QPointer<QPlainTextEdit> plainTextEdit;
};

OutputFormatter::OutputFormatter()
    : d(new OutputFormatterPrivate)
{
}

OutputFormatter::~OutputFormatter()
{
    delete d;
}

void OutputFormatter::appendMessage(const QString &text, OutputFormat format)
{
    if (!d->plainTextEdit)
        return;
    QTextCursor cursor(d->plainTextEdit->document());
    // Inside an edit block the cursor does not lay out the last line to learn its x position
    // after each move and insertion; outside one that costs about a third of appending a line.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, charFormat(format));
    cursor.endEditBlock();
}

void OutputFormatter::handleLink(const QString &href)
{
    Q_UNUSED(href)
}

QPlainTextEdit *OutputFormatter::plainTextEdit() const
{
    return d->plainTextEdit;
}

void OutputFormatter::setPlainTextEdit(QPlainTextEdit *plainText)
{
    d->plainTextEdit = plainText;
}

QTextCharFormat OutputFormatter::charFormat(OutputFormat format) const
{
    QTextCharFormat result;
    switch (format) {
    case ErrorMessageFormat:
    case StdErrFormat:
    case StdErrFormatSameLine:
        result.setForeground(QColor(200, 0, 0));
        break;
    case NormalMessageFormat:
        result.setForeground(QColor(0, 0, 200));
        break;
    case DebugFormat:
        result.setForeground(QColor(128, 128, 128));
        break;
    default:
        break;
    }
    return result;
}

} // namespace Utils
