#pragma once

#include "outputformat.h"
#include "utils_global.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
class QTextCharFormat;
QT_END_NAMESPACE

namespace Utils {

class OutputFormatterPrivate;

// Writes output of a given kind into a plain text view and answers clicks on the links it
// wrote there. The base class writes the text with one character format per kind and opens
// no links; subclasses recognise file names, addresses and the like.
class UTILS_EXPORT OutputFormatter : public QObject
{
    Q_OBJECT

public:
    OutputFormatter();
    ~OutputFormatter() override;

    // Appends the text at the end of the attached view; nothing happens without one.
    virtual void appendMessage(const QString &text, OutputFormat format);
    // Called with the anchor of a clicked link (empty when the click hit no link).
    virtual void handleLink(const QString &href);

    QPlainTextEdit *plainTextEdit() const;
    void setPlainTextEdit(QPlainTextEdit *plainText);

protected:
    QTextCharFormat charFormat(OutputFormat format) const;

private:
    OutputFormatterPrivate *d;
};

} // namespace Utils
