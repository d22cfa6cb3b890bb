/*
 * Stores a map of named QVariants as an XML file and reads it back. The writer puts each entry
 * into its own data element, the name first and then the value, and writeValue() calls itself for
 * nested maps and lists. load() walks the same structure through readValue(), which recurses in
 * the same way. A load that fails leaves no values behind, only an error string.
 */
#include "persistentsettings.h"

#include "filesaver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Utils {

// These names are the file format, shared by reader and writer. With another root name load()
// refuses existing files; with another data name it passes over their entries without an error.
static const char rootElement[] = "veltranix";
static const char dataElement[] = "data";
static const char variableElement[] = "variable";
static const char valueElement[] = "value";
static const char valueMapElement[] = "valuemap";
static const char valueListElement[] = "valuelist";
static const char typeAttribute[] = "type";
static const char keyAttribute[] = "key";

namespace {

// Reads one value element whose start tag is current; leaves the reader on its end tag.
bool readValue(QXmlStreamReader &reader, QVariant *value)
{
    const QStringRef name = reader.name();
    if (name == QLatin1String(valueMapElement)) {
        QVariantMap map;
        while (reader.readNextStartElement()) {
            const QString key = reader.attributes().value(QLatin1String(keyAttribute)).toString();
            QVariant entry;
            if (!readValue(reader, &entry))
                return false;
            map.insert(key, entry);
        }
        *value = map;
        // readNextStartElement() returns false both at the end tag of the map and on broken XML,
        // so hasError() is needed to tell a complete map from a cut one.
        return !reader.hasError();
    }
    if (name == QLatin1String(valueListElement)) {
        QVariantList list;
        while (reader.readNextStartElement()) {
            QVariant entry;
            if (!readValue(reader, &entry))
                return false;
            list.append(entry);
        }
        *value = list;
        return !reader.hasError();
    }
    if (name != QLatin1String(valueElement)) {
        reader.raiseError(QStringLiteral("unexpected element %1").arg(name.toString()));
        return false;
    }
    const QString type = reader.attributes().value(QLatin1String(typeAttribute)).toString();
    const QString text = reader.readElementText();
    if (reader.hasError())
        return false;
    QVariant v(text);
    const int typeId = QMetaType::type(type.toLatin1().constData());
    // An unknown or missing type leaves the value a string. With type int the text 12 becomes a
    // number, while abc does not convert and raises an error that ends the whole load.
    if (typeId != QMetaType::UnknownType && typeId != QMetaType::QString && !v.convert(typeId)) {
        reader.raiseError(QStringLiteral("cannot read \"%1\" as %2").arg(text, type));
        return false;
    }
    *value = v;
    return true;
}

void writeValue(QXmlStreamWriter &writer, const QVariant &value, const QString &key)
{
    // Attributes can only be written right after the start element, so this must run before any
    // child or text. List entries and top-level values pass a null key and get no attribute.
    const auto writeKey = [&] {
        if (!key.isNull())
            writer.writeAttribute(QLatin1String(keyAttribute), key);
    };
    const int type = value.userType();
    if (type == QMetaType::QVariantMap) {
        writer.writeStartElement(QLatin1String(valueMapElement));
        writer.writeAttribute(QLatin1String(typeAttribute), QLatin1String("QVariantMap"));
        writeKey();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            writeValue(writer, it.value(), it.key());
        writer.writeEndElement();
        return;
    }
    // A QStringList is stored like any other list, so load() returns it as a QVariantList of
    // strings.
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        writer.writeStartElement(QLatin1String(valueListElement));
        writer.writeAttribute(QLatin1String(typeAttribute), QLatin1String("QVariantList"));
        writeKey();
        for (const QVariant &entry : value.toList())
            writeValue(writer, entry, QString());
        writer.writeEndElement();
        return;
    }
    writer.writeStartElement(QLatin1String(valueElement));
    // An invalid QVariant has no type name; it is stored as an empty string and comes back as one.
    writer.writeAttribute(QLatin1String(typeAttribute),
        QLatin1String(value.isValid() ? value.typeName() : "QString"));
    writeKey();
    writer.writeCharacters(value.toString());
    writer.writeEndElement();
}

} // namespace

bool PersistentSettingsReader::load(const QString &fileName)
{
    m_values.clear();
    m_errorString.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = file.errorString();
        return false;
    }
    QXmlStreamReader reader(&file);
    QVariantMap values;
    // An empty file, XML broken before the root and a foreign root element all end here with the
    // same message.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String(rootElement)) {
        m_errorString = QCoreApplication::translate("Utils::PersistentSettingsReader",
            "%1 is not a settings file.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String(dataElement)) {
            reader.skipCurrentElement();
            continue;
        }
        QString variable;
        QVariant value;
        bool haveValue = false;
        // Name and value may come in either order, and a later one replaces an earlier one. Unlike
        // the outer loop, this one does not skip unknown elements: readValue() raises an error for
        // them.
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String(variableElement)) {
                variable = reader.readElementText();
            } else if (readValue(reader, &value)) {
                haveValue = true;
            } else {
                break;
            }
        }
        if (reader.hasError())
            break;
        // An entry lacking its name or its value is dropped without an error.
        if (!variable.isEmpty() && haveValue)
            values.insert(variable, value);
    }
    if (reader.hasError()) {
        m_errorString = QCoreApplication::translate("Utils::PersistentSettingsReader",
            "Cannot read %1: %2 (line %3)")
                            .arg(QDir::toNativeSeparators(fileName), reader.errorString())
                            .arg(reader.lineNumber());
        return false;
    }
    // Assigned only once the whole file has been read, so a half-read set never shows.
    m_values = values;
    return true;
}

PersistentSettingsWriter::PersistentSettingsWriter(const QString &fileName, const QString &docType)
    : m_fileName(fileName)
    , m_docType(docType)
{
}

bool PersistentSettingsWriter::save(const QVariantMap &values, QString *errorString) const
{
    FileSaver saver(m_fileName, QIODevice::Text);
    if (!saver.hasError()) {
        QXmlStreamWriter writer(saver.file());
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(1);
        writer.writeStartDocument();
        // The doc type is pasted in as it stands, so it must form a valid declaration; load() does
        // not compare it.
        writer.writeDTD(QLatin1String("<!DOCTYPE ") + m_docType + QLatin1Char('>'));
        writer.writeStartElement(QLatin1String(rootElement));
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            writer.writeStartElement(QLatin1String(dataElement));
            writer.writeTextElement(QLatin1String(variableElement), it.key());
            writeValue(writer, it.value(), QString());
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEndDocument();
        saver.setResult(&writer);
    }
    // Called even when the saver already had an error, as its result is the only one save()
    // returns.
    return saver.finalize(errorString);
}

} // namespace Utils
