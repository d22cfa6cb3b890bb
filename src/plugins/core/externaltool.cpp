/*
 * Reads external tool descriptions from XML, compares and copies them, and writes them back.
 * fromFile() checks the file, loads its bytes and hands them to fromXml(), then records the
 * absolute path that writeToFile() later saves to. While parsing, localizedText() picks the best
 * language for the three texts shown to the user. Problems found in the XML are raised as errors
 * on the stream reader, so that one exit in fromXml() reports them and frees the half-built tool.
 * Reader and writer share the element names and mode words below, which keeps a written file
 * readable.
 */
#include "externaltool.h"

#include <utils/filereader.h>
#include <utils/filesaver.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Core {
namespace Internal {

namespace {

const char kExternalTool[] = "externaltool";
const char kId[] = "id";
const char kDescription[] = "description";
const char kDisplayName[] = "displayname";
const char kCategory[] = "category";
const char kOrder[] = "order";
const char kExecutable[] = "executable";
const char kPath[] = "path";
const char kArguments[] = "arguments";
const char kInput[] = "input";
const char kWorkingDirectory[] = "workingdirectory";
// The qualified name with its prefix, as QXmlStreamAttributes::value() compares it when given a
// single name.
const char kXmlLang[] = "xml:lang";
const char kOutput[] = "output";
const char kError[] = "error";
const char kOutputShowInPane[] = "showinpane";
const char kOutputReplaceSelection[] = "replaceselection";
const char kOutputIgnore[] = "ignore";
const char kModifiesDocument[] = "modifiesdocument";
// The reader accepts yes/true and no/false; the writer uses only yes and no.
const char kYes[] = "yes";
const char kNo[] = "no";
const char kTrue[] = "true";
const char kFalse[] = "false";
// Far beyond any real description, which takes a few kilobytes.
const qint64 kMaxDescriptionSize = 16 * 1024 * 1024;

// Lists the names under which a translation may be filed, most specific first, so a lower index
// means a better match. "de_DE.UTF-8" gives "de_DE.UTF-8", "de_DE", "de"; plain "de" gives just
// itself, and an empty locale gives an empty list.
QStringList localeList(const QString &locale)
{
    QStringList list;
    QString l = locale;
    if (!l.isEmpty())
        list.append(l);
    const int dot = l.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        l = l.left(dot);
        if (!l.isEmpty())
            list.append(l);
    }
    const int underscore = l.indexOf(QLatin1Char('_'));
    if (underscore >= 0) {
        l = l.left(underscore);
        if (!l.isEmpty())
            list.append(l);
    }
    return list;
}

// Handles one of possibly several elements for the same text. *currentIndex is the position in
// locales of the text held so far, -1 while none with a language was taken. With locales "de_DE",
// "de", an element for "de" is taken with index 1, one for "de_DE" then replaces it with 0, and
// another "de" is skipped. Each path consumes the element to its end tag, which the caller's loop
// depends on.
void localizedText(
    const QStringList &locales, QXmlStreamReader *reader, int *currentIndex, QString *currentText)
{
    const QStringRef lang = reader->attributes().value(QLatin1String(kXmlLang));
    if (lang.isNull()) {
        // Text without a language is only a fallback: it is taken if nothing is held yet and, as
        // the index stays at -1, any matching language replaces it later. It goes through
        // translate(), which returns the text itself when there is no translation.
        if (*currentIndex == -1 && currentText->isEmpty()) {
            const QByteArray text = reader->readElementText().toUtf8();
            *currentText
                = QCoreApplication::translate("Core::Internal::ExternalTool", text.constData());
        } else {
            reader->skipCurrentElement();
        }
        return;
    }
    const int index = locales.indexOf(lang.toString());
    // Skips languages the user did not ask for and those no better than the one already held. For
    // equal matches the first one wins.
    if (index < 0 || (*currentIndex != -1 && index >= *currentIndex)) {
        reader->skipCurrentElement();
        return;
    }
    *currentText = reader->readElementText();
    *currentIndex = index;
}

// Matches the words exactly, including case. On false *mode is unchanged. A missing attribute also
// gives false, so callers test for its presence first and keep the default mode without it.
bool parseOutputAttribute(
    const QString &attribute, QXmlStreamReader *reader, ExternalTool::OutputMode *mode)
{
    const QStringRef value = reader->attributes().value(attribute);
    if (value == QLatin1String(kOutputShowInPane))
        *mode = ExternalTool::ShowInPane;
    else if (value == QLatin1String(kOutputReplaceSelection))
        *mode = ExternalTool::ReplaceSelection;
    else if (value == QLatin1String(kOutputIgnore))
        *mode = ExternalTool::Ignore;
    else
        return false;
    return true;
}

// Inverse of parseOutputAttribute(); a new mode needs a word in both. A value outside the enum is
// written as the pane word.
QString modeWord(ExternalTool::OutputMode mode)
{
    switch (mode) {
    case ExternalTool::Ignore:
        return QLatin1String(kOutputIgnore);
    case ExternalTool::ReplaceSelection:
        return QLatin1String(kOutputReplaceSelection);
    case ExternalTool::ShowInPane:
        break;
    }
    return QLatin1String(kOutputShowInPane);
}

} // namespace

ExternalTool::ExternalTool() = default;

// QObject cannot be copied, so the base starts afresh: the copy has no parent and no connections,
// and only the tool's own fields are assigned.
ExternalTool::ExternalTool(const ExternalTool &other)
    : QObject()
{
    *this = other;
}

ExternalTool::~ExternalTool() = default;

// Copies the description fields and leaves the QObject part of this object alone. A new field has
// to be added here, or copies silently lose it.
ExternalTool &ExternalTool::operator=(const ExternalTool &other)
{
    m_id = other.m_id;
    m_description = other.m_description;
    m_displayName = other.m_displayName;
    m_category = other.m_category;
    m_order = other.m_order;
    m_executables = other.m_executables;
    m_arguments = other.m_arguments;
    m_input = other.m_input;
    m_workingDirectory = other.m_workingDirectory;
    m_outputMode = other.m_outputMode;
    m_errorMode = other.m_errorMode;
    m_modifiesDocument = other.m_modifiesDocument;
    m_fileName = other.m_fileName;
    // Shares the preset; both tools then point to the same object.
    m_preset = other.m_preset;
    return *this;
}

// The preset is left out, so a tool does not differ merely because it has one. The file name does
// count: the same description loaded from two files compares unequal.
bool ExternalTool::operator==(const ExternalTool &other) const
{
    return m_id == other.m_id && m_description == other.m_description
        && m_displayName == other.m_displayName && m_category == other.m_category
        && m_order == other.m_order && m_executables == other.m_executables
        && m_arguments == other.m_arguments && m_input == other.m_input
        && m_workingDirectory == other.m_workingDirectory && m_outputMode == other.m_outputMode
        && m_modifiesDocument == other.m_modifiesDocument && m_errorMode == other.m_errorMode
        && m_fileName == other.m_fileName;
}

// Walks the children of the root element. Every failure is raised on the reader, which ends the
// loops through hasError() and leads to the common exit at the bottom. The tool has no file name
// yet; fromFile() sets it.
ExternalTool *ExternalTool::fromXml(
    const QByteArray &xml, QString *errorMessage, const QString &locale)
{
    int descriptionIndex = -1;
    int nameIndex = -1;
    int categoryIndex = -1;
    const QStringList locales = localeList(locale);
    auto tool = new ExternalTool;
    QXmlStreamReader reader(xml);

    if (!reader.readNextStartElement() || reader.name() != QLatin1String(kExternalTool))
        reader.raiseError(QLatin1String("Missing start element <externaltool>"));
    tool->m_id = reader.attributes().value(QLatin1String(kId)).toString();
    if (tool->m_id.isEmpty())
        reader.raiseError(QLatin1String("Missing or empty id attribute for <externaltool>"));

    while (!reader.hasError() && reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        if (name == QLatin1String(kDescription)) {
            localizedText(locales, &reader, &descriptionIndex, &tool->m_description);
        } else if (name == QLatin1String(kDisplayName)) {
            localizedText(locales, &reader, &nameIndex, &tool->m_displayName);
        } else if (name == QLatin1String(kCategory)) {
            localizedText(locales, &reader, &categoryIndex, &tool->m_category);
        } else if (name == QLatin1String(kOrder)) {
            // m_order starts at -1, so a value of 0 or more means an <order> was already read.
            // After <order>7</order> a second one is refused.
            if (tool->m_order >= 0) {
                reader.raiseError(QLatin1String("only one <order> element allowed"));
                break;
            }
            bool ok = false;
            tool->m_order = reader.readElementText().toInt(&ok);
            // Rejects text that is no number as well as negatives such as -3, which keeps -1 free
            // to mean "not set".
            if (!ok || tool->m_order < 0)
                reader.raiseError(
                    QLatin1String("<order> element requires non-negative integer value"));
        } else if (name == QLatin1String(kExecutable)) {
            // The attributes are taken before the children, because the reader holds only those of
            // the element it stands on.
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.hasAttribute(QLatin1String(kOutput))
                && !parseOutputAttribute(QLatin1String(kOutput), &reader, &tool->m_outputMode)) {
                reader.raiseError(QLatin1String("Allowed values for output attribute are "
                                                "'showinpane','replaceselection','ignore'"));
                break;
            }
            if (attributes.hasAttribute(QLatin1String(kError))
                && !parseOutputAttribute(QLatin1String(kError), &reader, &tool->m_errorMode)) {
                reader.raiseError(QLatin1String("Allowed values for error attribute are "
                                                "'showinpane','replaceselection','ignore'"));
                break;
            }
            if (attributes.hasAttribute(QLatin1String(kModifiesDocument))) {
                const QStringRef value = attributes.value(QLatin1String(kModifiesDocument));
                if (value == QLatin1String(kYes) || value == QLatin1String(kTrue)) {
                    tool->m_modifiesDocument = true;
                } else if (value == QLatin1String(kNo) || value == QLatin1String(kFalse)) {
                    tool->m_modifiesDocument = false;
                } else {
                    reader.raiseError(QLatin1String("Allowed values for modifiesdocument attribute "
                                                    "are 'yes','true','no','false'"));
                    break;
                }
            }
            // A break in here leaves just this inner loop; the outer one then stops because the
            // reader has an error.
            while (!reader.hasError() && reader.readNextStartElement()) {
                const QStringRef child = reader.name();
                if (child == QLatin1String(kPath)) {
                    // May occur several times; the paths keep their order in the file.
                    tool->m_executables.append(reader.readElementText());
                } else if (child == QLatin1String(kArguments)) {
                    // A repeat is recognised by the text already held, so an empty first element
                    // does not count as one. The same holds for <input> and <workingdirectory>.
                    if (!tool->m_arguments.isEmpty()) {
                        reader.raiseError(QLatin1String("only one <arguments> element allowed"));
                        break;
                    }
                    tool->m_arguments = reader.readElementText();
                } else if (child == QLatin1String(kInput)) {
                    if (!tool->m_input.isEmpty()) {
                        reader.raiseError(QLatin1String("only one <input> element allowed"));
                        break;
                    }
                    tool->m_input = reader.readElementText();
                } else if (child == QLatin1String(kWorkingDirectory)) {
                    if (!tool->m_workingDirectory.isEmpty()) {
                        reader.raiseError(
                            QLatin1String("only one <workingdirectory> element allowed"));
                        break;
                    }
                    tool->m_workingDirectory = reader.readElementText();
                } else {
                    reader.raiseError(
                        QString::fromLatin1("Unknown element <%1> as subelement of <%2>")
                            .arg(reader.qualifiedName().toString(), QLatin1String(kExecutable)));
                    break;
                }
            }
        } else {
            reader.raiseError(
                QString::fromLatin1("Unknown element <%1>").arg(reader.qualifiedName().toString()));
        }
    }
    // Also reached for malformed XML, where the reader itself set the error. The tool is still
    // owned here and must be freed before returning null.
    if (reader.hasError()) {
        if (errorMessage)
            *errorMessage = reader.errorString();
        delete tool;
        return nullptr;
    }
    return tool;
}

ExternalTool *ExternalTool::fromFile(
    const QString &fileName, QString *errorMessage, const QString &locale)
{
    const QFileInfo info(fileName);
    // Made absolute now, so that a later change of the working directory does not redirect
    // writeToFile(). A link stays a link in this name.
    const QString absFileName = info.absoluteFilePath();
    // Only a regular file of a sane size is read: a device (a link to /dev/zero), a FIFO or a
    // huge file would block the start or exhaust the memory. A missing file is left to the
    // reader, which tells why it cannot open it.
    if (info.exists() && !info.isFile()) {
        if (errorMessage) {
            *errorMessage = QCoreApplication::translate(
                "Core::Internal::ExternalTool", "%1 is not a regular file.")
                                .arg(absFileName);
        }
        return nullptr;
    }
    // A missing file has size 0 and passes on to the reader. A file of exactly 16777216 bytes is
    // still accepted.
    if (info.size() > kMaxDescriptionSize) {
        if (errorMessage) {
            *errorMessage = QCoreApplication::translate(
                "Core::Internal::ExternalTool", "%1 is larger than %2 bytes.")
                                .arg(absFileName)
                                .arg(kMaxDescriptionSize);
        }
        return nullptr;
    }
    Utils::FileReader reader;
    if (!reader.fetch(absFileName, QIODevice::NotOpen, errorMessage))
        return nullptr;
    ExternalTool *tool = fromXml(reader.data(), errorMessage, locale);
    if (!tool)
        return nullptr;
    // Only a tool that parsed gets its file name; one built by fromXml() alone has none and cannot
    // be written until setFileName() is called.
    tool->m_fileName = absFileName;
    return tool;
}

// Without a file name it returns false and leaves *errorMessage untouched. If the saver starts
// with an error, the writing is skipped and finalize() supplies the result.
bool ExternalTool::writeToFile(QString *errorMessage) const
{
    if (m_fileName.isEmpty())
        return false;
    Utils::FileSaver saver(m_fileName, QIODevice::Text);
    if (!saver.hasError()) {
        QXmlStreamWriter out(saver.file());
        out.setAutoFormatting(true);
        out.writeStartDocument(QLatin1String("1.0"));
        // Carries the time of saving, so two saves of an unchanged tool differ in content. The
        // reader passes over comments on its way to the root element.
        out.writeComment(
            QString::fromLatin1("Written on %1 by Veltranix %2")
                .arg(QDateTime::currentDateTime().toString(Qt::TextDate), QLatin1String("2.5.81")));
        out.writeStartElement(QLatin1String(kExternalTool));
        out.writeAttribute(QLatin1String(kId), m_id);
        // The three texts are written without a language, in the form chosen at load time;
        // translations that were not chosen are not part of the tool and do not reach the file.
        out.writeTextElement(QLatin1String(kDescription), m_description);
        out.writeTextElement(QLatin1String(kDisplayName), m_displayName);
        out.writeTextElement(QLatin1String(kCategory), m_category);
        // An unset order is omitted, since fromXml() would refuse a negative number.
        if (m_order != -1)
            out.writeTextElement(QLatin1String(kOrder), QString::number(m_order));

        out.writeStartElement(QLatin1String(kExecutable));
        // Modes are written even when they equal the defaults.
        out.writeAttribute(QLatin1String(kOutput), modeWord(m_outputMode));
        out.writeAttribute(QLatin1String(kError), modeWord(m_errorMode));
        out.writeAttribute(
            QLatin1String(kModifiesDocument), QLatin1String(m_modifiesDocument ? kYes : kNo));
        for (const QString &executable : m_executables)
            out.writeTextElement(QLatin1String(kPath), executable);
        // Empty values are left out and read back as empty.
        if (!m_arguments.isEmpty())
            out.writeTextElement(QLatin1String(kArguments), m_arguments);
        if (!m_input.isEmpty())
            out.writeTextElement(QLatin1String(kInput), m_input);
        if (!m_workingDirectory.isEmpty())
            out.writeTextElement(QLatin1String(kWorkingDirectory), m_workingDirectory);
        // Closes <executable>; writeEndDocument() closes the root element that is still open.
        out.writeEndElement();

        out.writeEndDocument();
        // Hands the state of the XML writer to the saver before finalize() decides on the outcome.
        saver.setResult(&out);
    }
    return saver.finalize(errorMessage);
}

} // namespace Internal
} // namespace Core
