#include "commandsfile.h"

#include "../dialogs/shortcutsettings.h"
#include "command.h"

#include <utils/filesaver.h>
#include <utils/qtcassert.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Core {
namespace Internal {

namespace {

struct KeyboardMappingXmlNames
{
    const QString mappingElement = QStringLiteral("mapping");
    const QString shortCutElement = QStringLiteral("shortcut");
    const QString idAttribute = QStringLiteral("id");
    const QString keyElement = QStringLiteral("key");
    const QString valueAttribute = QStringLiteral("value");
};

// QKeySequence turns a name it does not know into Qt::Key_unknown rather than failing.
bool isParsedKeySequence(const QString &text, const QKeySequence &key)
{
    if (text.trimmed().isEmpty())
        return true;
    if (key.isEmpty())
        return false;
    for (int i = 0; i < key.count(); ++i) {
        if ((key[i] & ~int(Qt::KeyboardModifierMask)) == Qt::Key_unknown)
            return false;
    }
    return true;
}

} // namespace

CommandsFile::CommandsFile(const QString &fileName)
    : m_fileName(fileName)
{
}

QMap<QString, QKeySequence> CommandsFile::importCommands(
    QString *errorString, QStringList *warnings) const
{
    QMap<QString, QKeySequence> result;

    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errorString) {
            *errorString = tr("Cannot open %1: %2")
                               .arg(QDir::toNativeSeparators(m_fileName), file.errorString());
        }
        return result;
    }

    const KeyboardMappingXmlNames ctx;
    QXmlStreamReader r(&file);
    QString currentId;

    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        // A "shortcut" without "key" is how a cleared key sequence is written: read it back as
        // one, or exporting and importing a scheme would bring cleared keys back.
        if (token == QXmlStreamReader::EndElement && r.name() == ctx.shortCutElement) {
            if (!currentId.isEmpty())
                result.insert(currentId, QKeySequence());
            currentId.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Any element may hold the scheme, the root included: schemes written by other
        // versions read the same way.
        const QStringRef name = r.name();
        if (name == ctx.shortCutElement) {
            currentId = r.attributes().value(ctx.idAttribute).toString();
        } else if (name == ctx.keyElement) {
            if (currentId.isEmpty()) {
                // Log readers match this location; it is stated, not taken from the compiler.
                Utils::writeAssertLocation(
                    "!currentId.isEmpty()", "actionmanager/commandsfile", 111);
                break;
            }
            const QXmlStreamAttributes attributes = r.attributes();
            QKeySequence key;
            bool parsed = true;
            if (attributes.hasAttribute(ctx.valueAttribute)) {
                const QString keyString = attributes.value(ctx.valueAttribute).toString();
                key = QKeySequence(keyString);
                parsed = isParsedKeySequence(keyString, key);
                if (!parsed && warnings)
                    warnings->append(
                        tr("%1: cannot read the key sequence \"%2\".").arg(currentId, keyString));
            }
            if (parsed)
                result.insert(currentId, key);
            currentId.clear();
        }
    }

    // A broken file is not a scheme whose first entries can be trusted: take nothing from it.
    if (r.hasError()) {
        if (errorString) {
            *errorString = tr("%1, line %2, column %3: %4")
                               .arg(QDir::toNativeSeparators(m_fileName))
                               .arg(r.lineNumber())
                               .arg(r.columnNumber())
                               .arg(r.errorString());
        }
        if (warnings)
            warnings->clear();
        return QMap<QString, QKeySequence>();
    }
    return result;
}

bool CommandsFile::exportCommands(const QList<ShortcutItem *> &items, QString *errorString)
{
    Utils::FileSaver saver(m_fileName, QIODevice::Text);
    if (!saver.hasError()) {
        const KeyboardMappingXmlNames ctx;
        QXmlStreamWriter w(saver.file());
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(1);
        w.writeStartDocument();
        w.writeDTD(QStringLiteral("<!DOCTYPE KeyboardMappingScheme>"));
        // One arg() call, so that a "%" in the version is not taken for a placeholder.
        w.writeComment(QString::fromLatin1(" Written by Veltranix %1, %2. ")
                           .arg(QCoreApplication::applicationVersion(),
                               QDateTime::currentDateTime().toString(Qt::ISODate)));
        w.writeStartElement(ctx.mappingElement);
        for (const ShortcutItem *item : items) {
            const QString id = item->m_cmd->id().toString();
            if (item->m_key.isEmpty()) {
                w.writeEmptyElement(ctx.shortCutElement);
                w.writeAttribute(ctx.idAttribute, id);
            } else {
                w.writeStartElement(ctx.shortCutElement);
                w.writeAttribute(ctx.idAttribute, id);
                w.writeEmptyElement(ctx.keyElement);
                w.writeAttribute(
                    ctx.valueAttribute, item->m_key.toString(QKeySequence::PortableText));
                w.writeEndElement(); // shortcut
            }
        }
        w.writeEndElement(); // mapping
        w.writeEndDocument();
        saver.setResult(&w);
    }
    return saver.finalize(errorString);
}

} // namespace Internal
} // namespace Core
