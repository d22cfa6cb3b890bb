/*
 * Reads and changes the Android packaging files in a project's "android" directory. A getter
 * parses its file anew; a setter reads the file, changes the document and passes it to
 * writeXmlFile(). That one first calls ensureAndroidDirectory(), which creates or updates the
 * directory from the template of the Qt version and uses setters itself, so the flag s_ensuring
 * has to stop the circle. Saving goes through stableXml() and encodedXml(), which carry attribute
 * order, encoding and line ends over from the file on disk. The last part works out, with readelf
 * and a rules file, which libraries exist and which entries to load.
 */
#include "androidmanager.h"

#include "androidconfigurations.h"
#include "androidconstants.h"

#include <buildora/project.h>
#include <buildora/runconfiguration.h>
#include <buildora/target.h>
#include <makora/qt4profilenode.h>
#include <makora/qt4project.h>
#include <utils/filesaver.h>
#include <versiona/baseqtversion.h>
#include <versiona/qtprofileinformation.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QTextStream>
#include <QThread>
#include <QXmlStreamReader>

#include <algorithm>

namespace Android {
namespace Internal {

namespace {

// Stands in front of each Java line that retargetJavaSources() switches off. The same text is how
// it later finds the lines to switch on again, so with another prefix the lines already commented
// in users' projects would stay off.
const char commentPrefix[] = "//Veltranix";
// A line with this text opens or closes a section of Java code that needs an API level. The number
// after the last dash of that line is the level, so "//@ANDROID-11" stands for 11.
const char androidMarker[] = "@ANDROID-";

// Null for a null target as well as for a project of another kind, so callers need one test for
// both.
Makora::Qt4Project *qmakeProject(const Buildora::Target *target)
{
    return target ? qobject_cast<Makora::Qt4Project *>(target->project()) : nullptr;
}

Versiona::BaseQtVersion *qtVersion(const Buildora::Target *target)
{
    return target ? Versiona::QtProfileInformation::qtVersion(target->profile()) : nullptr;
}

QString nativePath(const Utils::FileName &path)
{
    return QDir::toNativeSeparators(path.toString());
}

// The decimal number after the last "-" of text (the whole text without one); 0 when it is not
// a number.
int levelAfterLastDash(const QByteArray &text)
{
    // Without a dash lastIndexOf() gives -1, and adding 1 makes the cut start at 0. "android-14"
    // gives 14. The trimming also drops the "\r" that a line of a file with Windows line ends
    // still carries.
    return text.mid(text.lastIndexOf('-') + 1).trimmed().toInt();
}

double versionValue(const QDomDocument &document)
{
    // A missing attribute or one that is not a number gives 0, so a file without a value counts as
    // older than a template with a positive one.
    return document.documentElement().attribute(QLatin1String("value")).toDouble();
}

// The ignore list of the template's "version.xml": the texts of the first "file" of the first
// "ignore" and of every element that follows it there.
QStringList ignoreList(const QDomDocument &document)
{
    QStringList files;
    // A null element answers firstChildElement() with another null element, so a template without
    // an "ignore" needs no test and ends with an empty list.
    QDomElement element = document.documentElement()
                              .firstChildElement(QLatin1String("ignore"))
                              .firstChildElement(QLatin1String("file"));
    for (; !element.isNull(); element = element.nextSiblingElement())
        files.append(element.text());
    // The version file decides when the directory is current; keeping the old one would make
    // every later call update again.
    files.removeAll(QLatin1String("version.xml"));
    return files;
}

// Copies a file through an atomic save, keeping the source's permissions.
bool copyFile(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    Utils::FileSaver saver(destination);
    saver.write(in.readAll());
    // The result of finalize() is what decides whether the copy worked; on failure the permissions
    // are left alone.
    if (!saver.finalize())
        return false;
    // Has to follow finalize(), as the permissions belong to the file that then stands at the
    // destination. Its result is not looked at: copied content counts as success.
    QFile::setPermissions(destination, in.permissions());
    return true;
}

QString libraryShortName(const QString &fileName)
{
    // Three characters go at each end: "libQtCore.so" has 12, so 6 are kept from index 3, which is
    // "QtCore". "libfoo.so.1" fails the test and gives an empty name.
    if (fileName.startsWith(QLatin1String("lib")) && fileName.endsWith(QLatin1String(".so")))
        return fileName.mid(3, fileName.size() - 6);
    return QString();
}

QDomElement firstNamedChild(
    const QDomElement &parent, const QString &tag, const QString &attribute, const QString &value)
{
    // The first match wins when several children carry the same value. A null parent has no
    // children, so it gives a null element like a search without a match, and callers can chain
    // calls without testing in between.
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull();
         e = e.nextSiblingElement(tag)) {
        if (e.attribute(attribute) == value)
            return e;
    }
    return QDomElement();
}

QDomElement appLibMetaData(const QDomDocument &manifest)
{
    // Looks at the first activity of the first application element; entries in further activities
    // are not seen.
    const QDomElement activity = manifest.documentElement()
                                     .firstChildElement(QLatin1String("application"))
                                     .firstChildElement(QLatin1String("activity"));
    return firstNamedChild(activity, QLatin1String("meta-data"), QLatin1String("android:name"),
        QLatin1String("android.app.lib_name"));
}

QString sanitizedPackageName(const QString &name)
{
    // The pattern fits exactly one character, and the loop below tests the name character by
    // character. The result therefore keeps its length: "my-app 2" becomes "my_app_2".
    static const QRegularExpression allowed(QLatin1String("\\A[a-zA-Z0-9_\\.]\\z"));
    QString result = name;
    for (int i = 0; i < result.size(); ++i) {
        if (!allowed.match(QString(result.at(i))).hasMatch())
            result[i] = QLatin1Char('_');
    }
    return result;
}

// Where an element of a file starts and the names of its attributes, in the file's order.
struct ElementAttributes
{
    QString name;
    // Line and column are read when the reader has just reported the start tag, so they tell where
    // that tag ended, which is what attributeOrders() compares.
    qint64 line = 0;
    qint64 column = 0;
    QStringList attributes;
};

QVector<ElementAttributes> elementAttributes(const QString &xml)
{
    QVector<ElementAttributes> elements;
    QXmlStreamReader reader(xml);
    // As the documents are read: prefixes and namespace declarations are plain names.
    reader.setNamespaceProcessing(false);
    // A parse error also makes atEnd() true, so for damaged text the elements found up to there
    // are returned; an empty text gives an empty list.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        ElementAttributes element;
        element.name = reader.qualifiedName().toString();
        element.line = reader.lineNumber();
        element.column = reader.columnNumber();
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            element.attributes.append(attribute.qualifiedName().toString());
        elements.append(element);
    }
    return elements;
}

// The attribute order to write for every element of the document, in document order: the order
// of the file the element was read from, then new attributes by name. An element is found in the
// file by where it ended there (the parsers place an empty element's end one column apart).
QVector<QStringList> attributeOrders(
    const QDomDocument &document, const QVector<ElementAttributes> &original)
{
    QVector<QStringList> orders;
    // Where the search in original starts. Both lists run in document order, so a match moves it
    // past the matched element. An element that is not found leaves it where it is, as the element
    // may be new and the next one still has to be found.
    int next = 0;
    QList<QDomElement> pending { document.documentElement() };
    while (!pending.isEmpty()) {
        const QDomElement element = pending.takeFirst();
        if (element.isNull())
            continue;
        QList<QDomElement> children;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            children.append(child);
        }
        // Putting the children before the waiting siblings gives the order in which start tags
        // appear in the text: for a root with A (holding A1) and B it is root, A, A1, B.
        // stableXml() takes the orders by index while it reads the tags and depends on this.
        pending = children + pending;

        QStringList present;
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            present.append(attributes.item(i).nodeName());
        QStringList order;
        // An element made with createElement() was never read from a file and has no line number;
        // its attributes are all sorted by name below.
        if (element.lineNumber() >= 0) {
            for (int i = next; i < original.size(); ++i) {
                const ElementAttributes &candidate = original.at(i);
                if (candidate.line == element.lineNumber()
                    && qAbs(candidate.column - element.columnNumber()) <= 1
                    && candidate.name == element.tagName()) {
                    for (const QString &name : candidate.attributes) {
                        // removeOne() fails for an attribute that has been taken off the element
                        // since it was read, which thus drops out of the order. What is left in
                        // present afterwards is new.
                        if (present.removeOne(name))
                            order.append(name);
                    }
                    next = i + 1;
                    break;
                }
            }
        }
        // attributes() delivers its items in no fixed order, so the new ones are sorted to make
        // the result repeatable. If the file had "b a" and "d" and "c" were added, the order is b,
        // a, c, d.
        present.sort();
        orders.append(order + present);
    }
    return orders;
}

// The document as text in a stable form: QDom writes the attributes of an element in the order
// of a hash, which changes from run to run, and rewrites the XML declaration; every write would
// change the whole file. Each start tag is written again with its attributes in the order of
// the file as it was (original), and the declaration is kept as it was read.
QString stableXml(const QDomDocument &document, const QString &original)
{
    // The characters as they are: the file's encoding is applied when the text is written, where
    // what it cannot hold becomes a character reference (whole, also outside the basic plane).
    QString written;
    QTextStream stream(&written);
    document.save(stream, 4, QDomNode::EncodingFromTextStream);
    stream.flush();
    // Written so, a document without a declaration gets one: it stays without.
    bool declared = false;
    // The parser keeps the XML declaration as a processing instruction named "xml" among the
    // document's own children, so that is where to see whether the file had one.
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isProcessingInstruction()
            && node.toProcessingInstruction().target() == QLatin1String("xml"))
            declared = true;
    }
    if (!declared && written.startsWith(QLatin1String("<?xml "))) {
        const int end = written.indexOf(QLatin1String("?>"));
        // The line end behind the declaration goes too, so that the text does not start with an
        // empty line.
        written.remove(0, written.indexOf(QLatin1Char('\n'), end) + 1);
    }
    // The positions in the document refer to the text it was parsed from, and original should be
    // that text. If the file has changed in between, an element that is not found gets its
    // attributes by name.
    const QVector<QStringList> orders = attributeOrders(document, elementAttributes(original));
    static const QRegularExpression tagName(QLatin1String("\\A<([^\\s/>]+)"));
    // Takes the blank, the name and the quoted value as one piece, so the rebuilt tag needs
    // neither new separators nor new escaping. It relies on the double quotes that QDom puts
    // around values.
    static const QRegularExpression attribute(QLatin1String("\\s([^\\s=]+)=\"[^\"]*\""));

    QString result;
    // The end of the part of written that has already gone into result; it only moves forward.
    int copied = 0;
    int index = 0;
    QXmlStreamReader reader(written);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const int end = int(reader.characterOffset());
        // No attribute value holds a plain "<": the last one starts the tag.
        const int start = written.lastIndexOf(QLatin1Char('<'), end - 1);
        const QString tag = written.mid(start, end - start);
        // value() gives an empty list for an index past the end, so a tag with attributes but
        // without an order fails the size test below.
        const QStringList order = orders.value(index++);
        QHash<QString, QString> attributes;
        QRegularExpressionMatchIterator it = attribute.globalMatch(tag);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            attributes.insert(match.captured(1), match.captured(0));
        }
        // A difference here means that the tag and the order do not belong to the same element.
        // The text as QDom wrote it is then returned: it holds the same document, merely without
        // the stable order, which is better than losing an attribute.
        if (start < copied || attributes.size() != order.size())
            return written;
        QString rebuilt = QLatin1Char('<') + tagName.match(tag).captured(1);
        for (const QString &name : order) {
            if (!attributes.contains(name))
                return written;
            rebuilt += attributes.value(name);
        }
        rebuilt += tag.endsWith(QLatin1String("/>")) ? QLatin1String("/>") : QLatin1String(">");
        // What lies between the previous start tag and this one, such as text, comments and end
        // tags, is passed on unchanged.
        result += written.midRef(copied, start - copied) + rebuilt;
        copied = end;
    }
    if (reader.hasError())
        return written;
    // Everything behind the last start tag, the end tag of the root included; without this the
    // document would be cut off.
    result += written.midRef(copied);

    const QLatin1String declarationStart("<?xml ");
    // The test for the declaration looks at the very first character, so a byte order mark that is
    // still in the text has to be skipped.
    const QString originalStart = original.startsWith(QChar(0xfeff)) ? original.mid(1) : original;
    const int originalEnd = originalStart.indexOf(QLatin1String("?>"));
    const int writtenEnd = result.indexOf(QLatin1String("?>"));
    if (originalStart.startsWith(declarationStart) && result.startsWith(declarationStart)
        && originalEnd > 0 && writtenEnd > 0) {
        // The 2 covers the "?>" itself on both sides. The old declaration returns with its own
        // quotes, spacing and spelling of the encoding, which the text is then really written in
        // by encodedXml().
        result.replace(0, writtenEnd + 2, originalStart.left(originalEnd + 2));
    }
    return result;
}

// How a file is written back: in the encoding it was read in, with its byte order mark.
struct FileEncoding
{
    QTextCodec *codec = nullptr; // null: the declared encoding is unknown
    // Also set when no codec is found, since writeXmlFile() quotes the name in its message.
    QByteArray name;
    // Empty when the file had no mark; encodedXml() puts it in front of the bytes as it is.
    QByteArray bom;
};

// A byte order mark decides; otherwise the encoding that the XML declaration names, and UTF-8
// without one (as for a new file).
FileEncoding fileEncoding(const QByteArray &bytes)
{
    FileEncoding encoding;
    static const QList<QPair<QByteArray, QByteArray>> marks
        = { { QByteArray("\xef\xbb\xbf"), QByteArray("UTF-8") },
              { QByteArray("\xff\xfe", 2), QByteArray("UTF-16LE") },
              { QByteArray("\xfe\xff", 2), QByteArray("UTF-16BE") } };
    for (const auto &mark : marks) {
        if (bytes.startsWith(mark.first)) {
            encoding.bom = mark.first;
            encoding.name = mark.second;
            encoding.codec = QTextCodec::codecForName(encoding.name);
            return encoding;
        }
    }
    // UTF-16 without a mark shows in the byte order of its first "<".
    if (bytes.startsWith(QByteArray("<\0?\0", 4)) || bytes.startsWith(QByteArray("\0<\0?", 4))) {
        // With the low byte first the file starts with "<" itself, otherwise with the zero byte of
        // that "<"; so the first byte alone tells the two apart.
        encoding.name = bytes.at(0) ? QByteArray("UTF-16LE") : QByteArray("UTF-16BE");
        encoding.codec = QTextCodec::codecForName(encoding.name);
        return encoding;
    }
    static const QRegularExpression declaration(
        QLatin1String("\\A<\\?xml\\s[^>]*?\\bencoding\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    // Only the text up to the first "?>" is searched. Latin-1 gives one character for each byte,
    // so this reading works before the real encoding is known. Without a "?>" the text is empty,
    // nothing matches and UTF-8 is taken.
    const int end = bytes.indexOf("?>");
    const QRegularExpressionMatch match
        = declaration.match(QString::fromLatin1(end < 0 ? QByteArray() : bytes.left(end + 2)));
    // The two groups stand for double and single quotes. Just one of them can match and the other
    // is empty, so joining them gives the name in either case.
    encoding.name = match.hasMatch() ? (match.captured(1) + match.captured(2)).toLatin1()
                                     : QByteArray("UTF-8");
    encoding.codec = QTextCodec::codecForName(encoding.name);
    return encoding;
}

// The text in the file's encoding, with its mark and its line ends. A character that the
// encoding cannot hold is written as a character reference, which the setters' values (text
// and attributes) allow. The XML reader takes a reference to a character outside the basic
// plane for another character, which the next write would make permanent: such a character
// is refused (false, with the character in refused).
bool encodedXml(const QString &text, const QString &original, const FileEncoding &encoding,
    QByteArray *bytes, QString *refused)
{
    QString lineEnd = QLatin1String("\n");
    // The first break found decides for the whole file, so a file with mixed line ends comes out
    // uniform. A text without any break, such as that of a new file, gets "\n".
    const int firstBreak = original.indexOf(QRegularExpression(QLatin1String("[\r\n]")));
    if (firstBreak >= 0 && original.at(firstBreak) == QLatin1Char('\r'))
        lineEnd = original.midRef(firstBreak, 2) == QLatin1String("\r\n") ? QLatin1String("\r\n")
                                                                          : QLatin1String("\r");
    QString written;
    written.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n')) {
            written += lineEnd;
            continue;
        }
        // Markup is made of ASCII characters and has to pass as it is: a reference inside a tag's
        // syntax would no longer be markup.
        if (c.unicode() < 0x80) {
            written += c;
            continue;
        }
        // A character outside the basic plane takes two places in the string. Both halves must be
        // given to the codec together, as one half alone is no character it could judge.
        const bool pair
            = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        if (encoding.codec->canEncode(character)) {
            written += character;
        } else if (pair) {
            *refused = character;
            return false;
        } else {
            // Writes the code in hexadecimal: a euro sign, U+20AC, in a file declared as
            // ISO-8859-1 becomes "&#x20ac;".
            written += QLatin1String("&#x") + QString::number(c.unicode(), 16) + QLatin1Char(';');
        }
        // The loop itself advances by one; the second half of a pair has been written with the
        // first and must not be looked at again.
        if (pair)
            ++i;
    }
    // IgnoreHeader keeps the codec from producing a byte order mark of its own. The file's mark is
    // added by hand, so the result has exactly the one that the file had, or none.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    *bytes
        = encoding.bom + encoding.codec->fromUnicode(written.constData(), written.size(), &state);
    return true;
}

// A usable Android directory holds at least these; so does the template.
bool isCompleteAndroidDirectory(const QDir &dir)
{
    return dir.exists() && dir.exists(QLatin1String("AndroidManifest.xml"))
        && dir.exists(QLatin1String("src")) && dir.exists(QLatin1String("res"));
}

// What of the manifest, "src" and "res" the template directory lacks.
QStringList templateLacks(const QString &templateDirectory)
{
    // Tests the kind of each entry as well: the manifest must be a file and the other two
    // directories. An empty list means that the template can be copied; a template directory that
    // does not exist lacks all three names.
    QStringList lacking;
    const QDir dir(templateDirectory);
    if (!QFileInfo(dir.filePath(QLatin1String("AndroidManifest.xml"))).isFile())
        lacking.append(QLatin1String("AndroidManifest.xml"));
    for (const char *directory : { "src", "res" }) {
        if (!QFileInfo(dir.filePath(QLatin1String(directory))).isDir())
            lacking.append(QLatin1String(directory));
    }
    return lacking;
}

// Set while ensureAndroidDirectory() fills a directory: the setters it calls write through
// writeXmlFile(), which must not start the creation again.
bool s_ensuring = false;

} // namespace

bool AndroidManager::isAndroidTarget(const Buildora::Target *target)
{
    // Both must hold: a qmake project, and a Qt version whose target platform is Android. A target
    // without a Qt version is therefore no Android target.
    if (!qmakeProject(target))
        return false;
    const Versiona::BaseQtVersion *version = qtVersion(target);
    return version && version->targetPlatformName() == QLatin1String(Constants::ANDROID_PLATFORM);
}

Utils::FileName AndroidManager::androidDirectory(const Buildora::Target *target)
{
    if (!target || !target->project())
        return Utils::FileName();
    // Only a path is computed; that the directory exists is not promised here but brought about by
    // ensureAndroidDirectory().
    return Utils::FileName::fromString(target->project()->projectDirectory())
        .appendPath(QLatin1String("android"));
}

Utils::FileName AndroidManager::manifestFilePath(const Buildora::Target *target)
{
    return androidDirectory(target).appendPath(QLatin1String("AndroidManifest.xml"));
}

Utils::FileName AndroidManager::libsXmlPath(const Buildora::Target *target)
{
    // The file with the arrays that libsArray() reads and setLibsArray() replaces.
    return androidDirectory(target).appendPath(QLatin1String("res/values/libs.xml"));
}

Utils::FileName AndroidManager::stringsXmlPath(const Buildora::Target *target)
{
    return androidDirectory(target).appendPath(QLatin1String("res/values/strings.xml"));
}

Utils::FileName AndroidManager::projectPropertiesPath(const Buildora::Target *target)
{
    return androidDirectory(target).appendPath(QLatin1String("project.properties"));
}

Utils::FileName AndroidManager::javaSourceDirectory(const Buildora::Target *target)
{
    return androidDirectory(target).appendPath(QLatin1String("src"));
}

void AndroidManager::showTemplatesError(const QString &message)
{
    // The tool chain asks for the target SDK while it computes a build environment, which may
    // happen on a build thread or without widgets at all: a box needs the GUI thread.
    const auto application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread()) {
        qWarning("%s: %s", qPrintable(tr("Error creating Android templates")), qPrintable(message));
        return;
    }
    QMessageBox::critical(nullptr, tr("Error creating Android templates"), message);
}

QString AndroidManager::iconFilePath(const Buildora::Target *target, int density)
{
    const char *file = nullptr;
    switch (density) {
    case Hdpi:
        file = "res/drawable-hdpi/icon.png";
        break;
    case Mdpi:
        file = "res/drawable-mdpi/icon.png";
        break;
    case Ldpi:
        file = "res/drawable-ldpi/icon.png";
        break;
    default:
        // For an unknown density the empty path makes copyIconForDensity() refuse and
        // iconForDensity() find no file.
        return QString();
    }
    return androidDirectory(target).appendPath(QLatin1String(file)).toString();
}

QIcon AndroidManager::iconForDensity(const Buildora::Target *target, int density)
{
    const QString path = iconFilePath(target, density);
    // The existence is tested first so that a missing file gives a null icon, which a caller can
    // tell from a real one.
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

QIcon AndroidManager::hdpiIcon(const Buildora::Target *target)
{
    return iconForDensity(target, Hdpi);
}

QIcon AndroidManager::mdpiIcon(const Buildora::Target *target)
{
    return iconForDensity(target, Mdpi);
}

QIcon AndroidManager::ldpiIcon(const Buildora::Target *target)
{
    return iconForDensity(target, Ldpi);
}

bool AndroidManager::copyIconForDensity(
    const Buildora::Target *target, int density, const QString &source)
{
    const QString path = iconFilePath(target, density);
    if (path.isEmpty() || !QFileInfo(source).isFile())
        return false;
    // The icon's directory is not made: the template brings it. The old icon stays when the
    // copy fails.
    if (!QFileInfo(QFileInfo(path).path()).isDir())
        return false;
    return copyFile(source, path);
}

bool AndroidManager::copyHdpiIcon(const Buildora::Target *target, const QString &source)
{
    return copyIconForDensity(target, Hdpi, source);
}

bool AndroidManager::copyMdpiIcon(const Buildora::Target *target, const QString &source)
{
    return copyIconForDensity(target, Mdpi, source);
}

bool AndroidManager::copyLdpiIcon(const Buildora::Target *target, const QString &source)
{
    return copyIconForDensity(target, Ldpi, source);
}

// Returns true when the directory can be worked with. The steps depend on each other: compare the
// versions, leave when nothing is to be done, check the template, copy it, and then fill in
// platform, library, package and name. Since writeXmlFile() passes through here for each write,
// the usual case has to end at the early return without a message.
bool AndroidManager::ensureAndroidDirectory(const Buildora::Target *target)
{
    Makora::Qt4Project *project = qmakeProject(target);
    // New files are added to the root node further down, so a project that has no such node yet is
    // turned away before anything is written.
    if (!project || !project->rootQt4ProjectNode())
        return false;
    const Versiona::BaseQtVersion *version = qtVersion(target);
    if (!version)
        return false;

    const Utils::FileName androidDir = androidDirectory(target);
    const QString a = androidDir.toString();
    // A call from one of the setters below. The directory has just been filled, and going on would
    // copy the template a second time inside the first round.
    if (s_ensuring)
        return QFileInfo(a).isDir();

    const QString prefix = version->qmakeProperty("QT_INSTALL_PREFIX");
    // Without an installation prefix there is no template to read or copy.
    const QString t = prefix.isEmpty() ? QString()
                                       : Utils::FileName::fromString(prefix)
                                             .appendPath(QLatin1String("src/android/java"))
                                             .toString();

    bool update = false;
    QStringList ignored;
    QDomDocument templateVersion;
    // When the template has no readable version file, update stays false, and a complete directory
    // is left as it is.
    if (!t.isEmpty()
        && readXmlFile(target, templateVersion,
            Utils::FileName::fromString(t).appendPath(QLatin1String("version.xml")))) {
        QDomDocument androidVersion;
        // A project without a version file counts as outdated. Otherwise the template must be
        // strictly newer: 3 against 2 updates, 3 against 3 does not.
        if (readXmlFile(
                target, androidVersion, androidDir.pathAppended(QLatin1String("version.xml"))))
            update = versionValue(templateVersion) > versionValue(androidVersion);
        else
            update = true;
        // The ignore list shields files of a directory that is already there. On a first creation
        // it stays empty, so that the ignored files are copied once too.
        if (update && QFileInfo::exists(a))
            ignored = ignoreList(templateVersion);
    }

    const QDir dir(a);
    // Both conditions count: a complete directory goes on when an update is due, and an incomplete
    // one goes on without an update so that its gaps are filled. In the second case ignored is
    // empty and the copy takes in each template file.
    if (!update && dir.exists() && dir.exists(QLatin1String("AndroidManifest.xml"))
        && dir.exists(QLatin1String("src")) && dir.exists(QLatin1String("res"))) {
        return true;
    }
    // A Qt that does not tell its prefix has no place to look for a template: told once per
    // directory, as a missing template is.
    if (t.isEmpty()) {
        static QMutex toldMutex;
        static QSet<QString> told;
        QMutexLocker locker(&toldMutex);
        if (told.contains(a))
            return false;
        told.insert(a);
        // Released before the message: a modal box runs an event loop, and another call arriving
        // from it or from another thread would otherwise wait for this mutex for as long as the
        // box is open.
        locker.unlock();
        showTemplatesError(tr("The Android template files cannot be found: the Qt version '%1' "
                              "gives no install prefix (QT_INSTALL_PREFIX) through its qmake "
                              "'%2'.")
                               .arg(version->displayName(), nativePath(version->qmakeCommand())));
        return false;
    }
    const QString templateManifest = t + QLatin1String("/AndroidManifest.xml");
    const QStringList lacking = templateLacks(t);
    if (!lacking.isEmpty()) {
        // Build environments ask for the target SDK again and again: one box per directory.
        static QMutex toldMutex;
        static QSet<QString> told;
        QMutexLocker locker(&toldMutex);
        // Looked up before the insertion on the next line, after which the directory would always
        // be found.
        const bool tell = !told.contains(a);
        told.insert(a);
        locker.unlock();
        // A template that lacks just its manifest, or whose directory does not exist at all, is
        // reported as a missing manifest. Otherwise the missing names are listed, so without "src"
        // and "res" the text holds 'src', 'res'.
        if (tell
            && (lacking == QStringList(QLatin1String("AndroidManifest.xml"))
                || !QFileInfo(t).isDir())) {
            showTemplatesError(
                tr("The Android template file '%1' is missing: it was looked for in "
                   "'%2'.")
                    .arg(QLatin1String("AndroidManifest.xml"), QDir::toNativeSeparators(t)));
        } else if (tell) {
            showTemplatesError(tr("The Android template in '%1' is incomplete: it lacks %2. "
                                  "The Android files were neither created nor updated from it.")
                                   .arg(QDir::toNativeSeparators(t),
                                       QLatin1Char('\'') + lacking.join(QLatin1String("', '"))
                                           + QLatin1Char('\'')));
        }
        // An incomplete template is never copied: the directory would stay incomplete, and
        // every later call would copy the template over the user's files again. A complete
        // directory stays usable as it is.
        return isCompleteAndroidDirectory(dir);
    }
    // Only the template's own package is named after the project; a package that the user set
    // (a manifest an update keeps) stays as it is.
    QString templatePackage;
    QDomDocument templateManifestDocument;
    if (readXmlFile(
            target, templateManifestDocument, Utils::FileName::fromString(templateManifest)))
        templatePackage
            = templateManifestDocument.documentElement().attribute(QLatin1String("package"));

    // Remembered before mkdir() changes the answer; the last step uses it to tell an update from a
    // first creation.
    const bool existed = dir.exists();
    if (!existed && !QDir(project->projectDirectory()).mkdir(QLatin1String("android"))) {
        showTemplatesError(
            tr("Error creating Android directory '%1'.").arg(QLatin1String("android")));
        return false;
    }

    QStringList newFiles;
    QDirIterator it(t, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The cut leaves the slash at the front, so the rest can be appended to the project's
        // directory directly: below a template in "/qt/java", the file
        // "/qt/java/res/values/libs.xml" gives "/res/values/libs.xml".
        const QString relative = source.mid(t.size());
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            QDir().mkpath(a + relative);
            continue;
        }
        // The comparison uses the bare file name, so an ignored name holds in whichever
        // subdirectory the file lies.
        if (ignored.contains(info.fileName()))
            continue;
        const QString destination = a + relative;
        // Has to be asked before the copy, because afterwards the destination exists and no file
        // would count as new.
        if (!QFileInfo::exists(destination))
            newFiles.append(destination);
        QDir().mkpath(QFileInfo(destination).path());
        copyFile(source, destination);
    }
    // Just the files that were not there before go to the project; those overwritten by an update
    // are not added again.
    if (!newFiles.isEmpty())
        project->rootQt4ProjectNode()->addFiles(newFiles, 0);

    const QStringList platforms = AndroidConfigurations::instance().listSdkTargets(0);
    if (platforms.isEmpty()) {
        showTemplatesError(
            tr("No Qt for Android SDKs were found.\nPlease install at least one SDK."));
        return false;
    }

    // From here on the setters come back to this function through writeXmlFile() and end at the
    // test of this flag. A return placed before the flag is cleared would leave later calls on
    // that short path, where the directory is no longer checked or updated.
    s_ensuring = true;
    retargetAndroidProject(target, platforms.first(), QString());
    // The names come sorted, so a project with several applications gets the alphabetically first
    // one as the library to start.
    const QStringList libraries = applicationLibraryNames(target);
    if (!libraries.isEmpty())
        setAppLibName(target, libraries.first());
    QString name = project->displayName();
    if (!name.isEmpty()) {
        const QString package = packageName(target);
        if (package == templatePackage)
            setPackageName(target, package + QLatin1Char('.') + name);
        // Done after the package has been set, so the package keeps the project's own spelling. A
        // project "demo" whose template package is "org.example" gets the package
        // "org.example.demo" and the application name "Demo".
        name[0] = name.at(0).toUpper();
        setApplicationName(target, name);
    }
    s_ensuring = false;

    // A first creation gives no warning; an update does, because files that the user may have
    // changed have been replaced.
    if (existed && update) {
        QMessageBox::warning(
            nullptr, tr("Warning"), tr("Android files have been updated automatically"));
    }
    return true;
}

// Switches the marked sections of the Java sources below a directory on or off for an API level
// and returns how many files it saved. A section marked 11 is commented out for level 8 and active
// for 11 and 14. Lines already in the right state are left alone, so a second run with the same
// level changes nothing.
int AndroidManager::retargetJavaSources(const QString &directory, int apiLevel)
{
    int rewritten = 0;
    QDirIterator it(
        directory, QStringList(QLatin1String("*.java")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // The file is only read through this object, but asking for write access as well passes
        // over a read-only file before any work is done on it.
        if (!file.open(QIODevice::ReadWrite))
            continue;
        // Trimming takes blank lines off both ends of the text. Together with the line end added
        // to each line below, a saved file ends with exactly one "\n".
        QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        file.close();

        bool inside = false;
        bool commentOut = false;
        bool changed = false;
        for (QByteArray &line : lines) {
            // The markers take turns: one opens a section and the next closes it, whatever number
            // it has. Sections therefore cannot be nested, and a marker without a partner keeps
            // the rest of the file inside. The level read from a closing marker has no effect.
            if (line.contains(androidMarker)) {
                commentOut = apiLevel < levelAfterLastDash(line);
                inside = !inside;
                continue;
            }
            if (!inside)
                continue;
            // The line is trimmed for the test, so one that was commented earlier and then
            // indented by an editor is still recognised.
            const bool commented = line.trimmed().startsWith(commentPrefix);
            if (commentOut && !commented) {
                // The prefix and one blank go before the line's own indentation. Switching the
                // line on again removes exactly these characters, which gives back the original
                // indentation.
                line.prepend(QByteArray(commentPrefix) + ' ');
                changed = true;
            } else if (!commentOut && commented) {
                // Only the prefix goes (and the blank after it), wherever it stands now.
                const int at = line.indexOf(commentPrefix);
                // sizeof counts the terminating zero, hence the 1 less. This gives the length of
                // the text only as long as commentPrefix is an array and not a pointer.
                int length = int(sizeof(commentPrefix)) - 1;
                // The size is tested first, as a line may end right behind the prefix.
                if (line.size() > at + length && line.at(at + length) == ' ')
                    ++length;
                line.remove(at, length);
                changed = true;
            }
        }
        // A file without a change is not saved, so it keeps its time stamp and its blank lines at
        // either end.
        if (!changed)
            continue;
        QByteArray content;
        for (const QByteArray &line : qAsConst(lines))
            content += line + '\n';
        Utils::FileSaver saver(file.fileName());
        saver.write(content);
        if (saver.finalize())
            ++rewritten;
    }
    return rewritten;
}

void AndroidManager::retargetAndroidProject(
    const Buildora::Target *target, const QString &platform, const QString &name)
{
    const QString directory = androidDirectory(target).toString();
    // One process object serves both tools in turn, so the first must have ended before the second
    // is started.
    QProcess process;
    process.setWorkingDirectory(directory);

    // Clears out earlier build results before the sources and the project's settings change. The
    // steps below run whatever ant reports, or when it cannot be started.
    process.start(AndroidConfigurations::instance().antCommand().toString(),
        QStringList(QLatin1String("clean")));
    if (!process.waitForFinished(-1))
        process.terminate();

    // "android-14" gives level 14. A platform without a number at its end counts as level 0, for
    // which the sections with a higher level are commented out.
    retargetJavaSources(directory, levelAfterLastDash(platform.toLatin1()));

    QStringList arguments { QLatin1String("update"), QLatin1String("project"), QLatin1String("-p"),
        directory };
    // An empty platform or name leaves its option out of the command instead of passing an empty
    // argument; ensureAndroidDirectory() makes use of this for the name.
    if (!platform.isEmpty())
        arguments << QLatin1String("-t") << platform;
    if (!name.isEmpty())
        arguments << QLatin1String("-n") << name;
    process.start(AndroidConfigurations::instance().androidToolCommand().toString(), arguments);
    if (!process.waitForFinished(-1))
        process.terminate();
}

bool AndroidManager::readXmlFile(
    const Buildora::Target *target, QDomDocument &document, const Utils::FileName &path)
{
    Q_UNUSED(target)
    QFile file(path.toString());
    // Fails without a message, since callers also use the function to find out whether a file is
    // there, as with the project's "version.xml". A file that exists but cannot be parsed is
    // reported.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // This call does no namespace processing, so "android:name" stays one plain attribute name.
    // The getters and setters look attributes up in that form and would not find them otherwise.
    if (!document.setContent(file.readAll())) {
        showTemplatesError(tr("Can't parse '%1'").arg(nativePath(path)));
        return false;
    }
    return true;
}

// Replaces the file at path with the document. The complete new content is made in memory first,
// so an unknown encoding or a character that cannot be written leaves the file untouched.
bool AndroidManager::writeXmlFile(
    const Buildora::Target *target, const QDomDocument &document, const Utils::FileName &path)
{
    // Must run before the file is read below, because it may create or replace that very file.
    if (!ensureAndroidDirectory(target))
        return false;
    QByteArray bytes;
    QFile current(path.toString());
    // A file that cannot be opened leaves bytes empty, which leads to UTF-8 without a mark and to
    // "\n" as line end.
    if (current.open(QIODevice::ReadOnly))
        bytes = current.readAll();
    current.close();
    const FileEncoding encoding = fileEncoding(bytes);
    // Neither the old text can be decoded nor the new one encoded without a codec, so the write is
    // given up instead of saving in another encoding than the one declared.
    if (!encoding.codec) {
        showTemplatesError(tr("Can't write '%1': the encoding '%2' that it declares is unknown.")
                               .arg(nativePath(path), QString::fromLatin1(encoding.name)));
        return false;
    }
    // The mark is cut off before decoding, as encodedXml() puts it back as bytes.
    const QString original = encoding.codec->toUnicode(bytes.mid(encoding.bom.size()));
    QByteArray written;
    QString refused;
    if (!encodedXml(stableXml(document, original), original, encoding, &written, &refused)) {
        showTemplatesError(
            tr("Can't write '%1': the encoding '%2' that it declares cannot hold '%3'.")
                .arg(nativePath(path), QString::fromLatin1(encoding.name), refused));
        return false;
    }
    Utils::FileSaver saver(path.toString());
    // Trouble with opening shows at once, before anything is written; trouble with writing shows
    // in finalize() below.
    if (saver.hasError()) {
        showTemplatesError(tr("Can't open '%1'").arg(nativePath(path)));
        return false;
    }
    saver.write(written);
    if (!saver.finalize()) {
        showTemplatesError(tr("Can't open '%1'").arg(nativePath(path)));
        return false;
    }
    return true;
}

bool AndroidManager::readManifest(const Buildora::Target *target, QDomDocument &document)
{
    return readXmlFile(target, document, manifestFilePath(target));
}

bool AndroidManager::writeManifest(const Buildora::Target *target, const QDomDocument &document)
{
    return writeXmlFile(target, document, manifestFilePath(target));
}

bool AndroidManager::readLibsXml(const Buildora::Target *target, QDomDocument &document)
{
    return readXmlFile(target, document, libsXmlPath(target));
}

bool AndroidManager::writeLibsXml(const Buildora::Target *target, const QDomDocument &document)
{
    return writeXmlFile(target, document, libsXmlPath(target));
}

static QString manifestRootAttribute(const Buildora::Target *target, const char *name)
{
    QDomDocument document;
    // An unreadable manifest and a missing attribute both give an empty string, so callers cannot
    // tell them apart.
    if (!AndroidManager::readManifest(target, document))
        return QString();
    return document.documentElement().attribute(QLatin1String(name));
}

static bool setManifestRootAttribute(
    const Buildora::Target *target, const char *name, const QString &value)
{
    QDomDocument document;
    if (!AndroidManager::readManifest(target, document))
        return false;
    // The element is a handle to a node of the document, not a copy, so the change shows in the
    // document that is written next. A missing attribute is added. Each setter makes its own round
    // of reading and writing, so setting three values saves the manifest three times.
    document.documentElement().setAttribute(QLatin1String(name), value);
    return AndroidManager::writeManifest(target, document);
}

QString AndroidManager::packageName(const Buildora::Target *target)
{
    return manifestRootAttribute(target, "package");
}

bool AndroidManager::setPackageName(const Buildora::Target *target, const QString &name)
{
    // The name is cleaned before it is stored, so packageName() may afterwards return something
    // else than was given: "org.my-app" is read back as "org.my_app".
    return setManifestRootAttribute(target, "package", sanitizedPackageName(name));
}

int AndroidManager::versionCode(const Buildora::Target *target)
{
    // Gives 0 when the attribute is missing or is not a number.
    return manifestRootAttribute(target, "android:versionCode").toInt();
}

bool AndroidManager::setVersionCode(const Buildora::Target *target, int code)
{
    return setManifestRootAttribute(target, "android:versionCode", QString::number(code));
}

QString AndroidManager::versionName(const Buildora::Target *target)
{
    return manifestRootAttribute(target, "android:versionName");
}

bool AndroidManager::setVersionName(const Buildora::Target *target, const QString &name)
{
    return setManifestRootAttribute(target, "android:versionName", name);
}

QString AndroidManager::activityName(const Buildora::Target *target)
{
    QDomDocument document;
    if (!readManifest(target, document))
        return QString();
    return document.documentElement()
        .firstChildElement(QLatin1String("application"))
        .firstChildElement(QLatin1String("activity"))
        .attribute(QLatin1String("android:name"));
}

QString AndroidManager::activityComponent(const Buildora::Target *target)
{
    const QString activity = activityName(target);
    // The component form that Android's "am start -n" takes: package "org.a.demo" and activity
    // "org.a.Main" give "org.a.demo/org.a.Main".
    return packageName(target) + QLatin1Char('/') + activity;
}

QString AndroidManager::appLibName(const Buildora::Target *target)
{
    QDomDocument document;
    if (!readManifest(target, document))
        return QString();
    return appLibMetaData(document).attribute(QLatin1String("android:value"));
}

bool AndroidManager::setAppLibName(const Buildora::Target *target, const QString &name)
{
    QDomDocument document;
    if (!readManifest(target, document))
        return false;
    QDomElement metaData = appLibMetaData(document);
    // A missing entry is not created: the manifest stays as it was and the caller gets false.
    if (metaData.isNull())
        return false;
    metaData.setAttribute(QLatin1String("android:value"), name);
    return writeManifest(target, document);
}

QStringList AndroidManager::permissions(const Buildora::Target *target)
{
    QStringList result;
    QDomDocument document;
    if (!readManifest(target, document))
        return result;
    const QString tag = QLatin1String("uses-permission");
    for (QDomElement e = document.documentElement().firstChildElement(tag); !e.isNull();
         e = e.nextSiblingElement(tag)) {
        result.append(e.attribute(QLatin1String("android:name")));
    }
    return result;
}

bool AndroidManager::setPermissions(const Buildora::Target *target, const QStringList &permissions)
{
    QDomDocument document;
    if (!readManifest(target, document))
        return false;
    QDomElement root = document.documentElement();
    const QString tag = QLatin1String("uses-permission");
    // The search starts at the root again after each removal, because a removed element has no
    // next sibling from which to go on.
    for (QDomElement e = root.firstChildElement(tag); !e.isNull(); e = root.firstChildElement(tag))
        root.removeChild(e);
    // The given list replaces the old one as a whole: an empty list leaves no permission, and
    // duplicates are written as they come. The new elements stand at the end of the root.
    for (const QString &permission : permissions) {
        QDomElement e = document.createElement(tag);
        e.setAttribute(QLatin1String("android:name"), permission);
        root.appendChild(e);
    }
    return writeManifest(target, document);
}

QStringList AndroidManager::libsArray(const Buildora::Target *target, const QString &arrayName)
{
    QStringList result;
    QDomDocument document;
    if (!readLibsXml(target, document))
        return result;
    // A null element comes back when there is no such array, and the loop below then finds no
    // items. The result is empty, as it is for an array without items.
    const QDomElement array = firstNamedChild(
        document.documentElement(), QLatin1String("array"), QLatin1String("name"), arrayName);
    const QString tag = QLatin1String("item");
    for (QDomElement e = array.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        result.append(e.text());
    return result;
}

bool AndroidManager::setLibsArray(
    const Buildora::Target *target, const QStringList &items, const QString &arrayName)
{
    QDomDocument document;
    if (!readLibsXml(target, document))
        return false;
    QDomElement root = document.documentElement();
    const QDomElement old
        = firstNamedChild(root, QLatin1String("array"), QLatin1String("name"), arrayName);
    // Only an array that the file already has can be replaced; for another name nothing is
    // written.
    if (old.isNull())
        return false;
    // The array is built anew instead of being edited, so nothing of its old content remains, and
    // it moves to the end of the root.
    root.removeChild(old);
    QDomElement array = document.createElement(QLatin1String("array"));
    array.setAttribute(QLatin1String("name"), arrayName);
    for (const QString &item : items) {
        QDomElement e = document.createElement(QLatin1String("item"));
        // The item goes in as a text node, so characters such as "&" are escaped when the document
        // is saved.
        e.appendChild(document.createTextNode(item));
        array.appendChild(e);
    }
    root.appendChild(array);
    return writeLibsXml(target, document);
}

QStringList AndroidManager::qtLibs(const Buildora::Target *target)
{
    return libsArray(target, QLatin1String("qt_libs"));
}

bool AndroidManager::setQtLibs(const Buildora::Target *target, const QStringList &items)
{
    return setLibsArray(target, items, QLatin1String("qt_libs"));
}

QStringList AndroidManager::prebundledLibs(const Buildora::Target *target)
{
    return libsArray(target, QLatin1String("bundled_libs"));
}

bool AndroidManager::setPrebundledLibs(const Buildora::Target *target, const QStringList &items)
{
    return setLibsArray(target, items, QLatin1String("bundled_libs"));
}

QString AndroidManager::applicationName(const Buildora::Target *target)
{
    QDomDocument document;
    if (!readXmlFile(target, document, stringsXmlPath(target)))
        return QString();
    return firstNamedChild(document.documentElement(), QLatin1String("string"),
        QLatin1String("name"), QLatin1String("app_name"))
        .text();
}

bool AndroidManager::setApplicationName(const Buildora::Target *target, const QString &name)
{
    QDomDocument document;
    if (!readXmlFile(target, document, stringsXmlPath(target)))
        return false;
    QDomElement string = firstNamedChild(document.documentElement(), QLatin1String("string"),
        QLatin1String("name"), QLatin1String("app_name"));
    if (!string.isNull()) {
        // The text is a child node of the element. Without removing the old one the new text would
        // be appended behind it, and "Old" and "New" would read as "OldNew".
        if (!string.firstChild().isNull())
            string.removeChild(string.firstChild());
        string.appendChild(document.createTextNode(name));
    }
    return writeXmlFile(target, document, stringsXmlPath(target));
}

QString AndroidManager::targetSDK(const Buildora::Target *target)
{
    // Worked out first because each way out below that finds no target returns it: a directory
    // that cannot be prepared, a properties file that cannot be opened, and one without the line.
    const QString fallback
        = AndroidConfigurations::instance().closestInstalledPlatform(QLatin1String("android-8"));
    if (!ensureAndroidDirectory(target))
        return fallback;
    QFile file(projectPropertiesPath(target).toString());
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // The text must stand at the very start of the line, so a line commented with "#" does not
        // count, and the first match wins. The 7 is the length of "target=": "target=android-14"
        // gives "android-14".
        if (line.startsWith("target="))
            return QString::fromLatin1(line.trimmed().mid(7));
    }
    return fallback;
}

bool AndroidManager::setTargetSDK(const Buildora::Target *target, const QString &platform)
{
    // The application name is handed on as the project name for the tool; apkFilePath() forms the
    // package's file name from the same application name.
    retargetAndroidProject(target, platform, applicationName(target));
    return true;
}

Utils::FileName AndroidManager::apkFilePath(const Buildora::Target *target, ApkKind kind)
{
    QString kindText;
    switch (kind) {
    case DebugApk:
        kindText = QLatin1String("debug");
        break;
    case ReleaseUnsignedApk:
        kindText = QLatin1String("release-unsigned");
        break;
    default:
        kindText = QLatin1String("signed");
        break;
    }
    // The application "Demo" with DebugApk gives "bin/Demo-debug.apk" below the Android directory.
    // Both texts go into one arg() call, so a "%2" within the application name is not taken for a
    // place marker.
    return androidDirectory(target).appendPath(
        QString::fromLatin1("bin/%1-%2.apk").arg(applicationName(target), kindText));
}

QStringList AndroidManager::projectLibraryFileNames(const Buildora::Target *target)
{
    QStringList result;
    const Makora::Qt4Project *project = qmakeProject(target);
    if (!project)
        return result;
    for (const Makora::Qt4ProFileNode *node : project->allProFiles()) {
        // Goes through all project files, not just those of applications, and takes the libraries:
        // the target "foo" gives "libfoo.so".
        if (node->projectType() == Makora::LibraryTemplate) {
            result.append(
                QLatin1String("lib") + node->targetInformation().target + QLatin1String(".so"));
        }
    }
    return result;
}

// "libapp.so" gives "app", anything else stays as it is.
static QString libraryNameOfTarget(const QString &target, bool *wasFileName = nullptr)
{
    const bool fileName
        = target.startsWith(QLatin1String("lib")) && target.endsWith(QLatin1String(".so"));
    if (wasFileName)
        *wasFileName = fileName;
    // The cut ends at the last dot, so dots within the name survive: in "libmy.app.so" that dot is
    // at index 9, and the 6 characters from index 3 are "my.app".
    return fileName ? target.mid(3, target.lastIndexOf(QLatin1Char('.')) - 3) : target;
}

QStringList AndroidManager::applicationLibraryNames(const Buildora::Target *target)
{
    QStringList result;
    const Makora::Qt4Project *project = qmakeProject(target);
    if (!project)
        return result;
    for (const Makora::Qt4ProFileNode *node : project->applicationProFiles()) {
        if (node->projectType() == Makora::ApplicationTemplate)
            result.append(libraryNameOfTarget(node->targetInformation().target));
    }
    // Sorted so that the result does not depend on the order of the project's nodes;
    // ensureAndroidDirectory() takes the first name.
    std::sort(result.begin(), result.end());
    return result;
}

QString AndroidManager::appLibraryFilePath(const Buildora::Target *target)
{
    const Makora::Qt4Project *project = qmakeProject(target);
    if (!project)
        return QString();
    // The manifest decides which of several applications is meant; the loop below then looks for
    // the project file whose target has that library name.
    const QString name = appLibName(target);
    if (name.isEmpty())
        return QString();
    for (const Makora::Qt4ProFileNode *node : project->applicationProFiles()) {
        if (node->projectType() != Makora::ApplicationTemplate)
            continue;
        const Makora::TargetInformation info = node->targetInformation();
        bool fileName = false;
        if (libraryNameOfTarget(info.target, &fileName) != name)
            continue;
        // The targets "app" and "libapp.so" stand for the same library, and both lead to
        // "libapp.so" in the build directory.
        if (fileName)
            return info.buildDir + QLatin1Char('/') + info.target;
        return info.buildDir + QLatin1String("/lib") + info.target + QLatin1String(".so");
    }
    return QString();
}

QStringList AndroidManager::neededLibraries(const Utils::FileName &readelf, const QString &library)
{
    QStringList result;
    QProcess process;
    // "-d" prints the dynamic section, where the needed libraries are listed. "-W" keeps each
    // entry on one line however long it is, which the parsing by lines relies on.
    process.start(
        readelf.toString(), QStringList { QLatin1String("-d"), QLatin1String("-W"), library });
    if (!process.waitForFinished(-1)) {
        process.terminate();
        return result;
    }
    return neededLibrariesFromOutput(process.readAllStandardOutput());
}

QStringList AndroidManager::neededLibrariesFromOutput(const QByteArray &output)
{
    QStringList result;
    const QList<QByteArray> lines = output.trimmed().split('\n');
    for (const QByteArray &line : lines) {
        // A line looks like "0x00000001 (NEEDED) Shared library: [libc.so]" and gives "libc.so".
        // The other entries of the section, such as the library's own name in "(SONAME)", fail
        // this test.
        if (!line.contains("(NEEDED)") || !line.contains("Shared library:"))
            continue;
        const int open = line.lastIndexOf('[');
        const int close = line.lastIndexOf(']');
        // A line without a closing bracket behind the opening one is passed over.
        if (open < 0 || close <= open)
            continue;
        result.append(QString::fromLatin1(line.mid(open + 1, close - open - 1)));
    }
    return result;
}

Utils::FileName AndroidManager::rulesXmlPath(const Buildora::Target *target)
{
    const Versiona::BaseQtVersion *version = qtVersion(target);
    if (!version)
        return Utils::FileName();
    return Utils::FileName::fromString(
        version->qmakeProperty("QT_INSTALL_LIBS") + QLatin1String("/rules.xml"));
}

QStringList AndroidManager::qtLibrariesByLevel(const Buildora::Target *target)
{
    if (!target || !target->activeRunConfiguration())
        return QStringList();
    // The processor architecture of the active run configuration chooses the readelf to use, which
    // is why a target without such a configuration gets an empty list.
    const Utils::FileName readelf = AndroidConfigurations::instance().readelfCommand(
        target->activeRunConfiguration()->abi().architecture());
    const Versiona::BaseQtVersion *version = qtVersion(target);
    if (!qmakeProject(target) || !version)
        return QStringList();
    return librariesByLevel(readelf, version->qmakeProperty("QT_INSTALL_LIBS"));
}

QStringList AndroidManager::librariesByLevel(
    const Utils::FileName &readelf, const QString &directory)
{
    QStringList result;
    if (directory.isEmpty())
        return result;
    if (!readelf.toFileInfo().isFile()) {
        // No dependency order to be had: the Qt libraries by name.
        const QStringList entries = QDir(directory).entryList(
            QStringList(QLatin1String("libQt*.so")), QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            // In "libQtCore.so" the first dot is at index 9, so 6 characters from index 3 give
            // "QtCore".
            const int dot = entry.indexOf(QLatin1Char('.'));
            result.append(entry.mid(3, dot - 3));
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    // The levels come in three passes: note what each library needs, give 0 to those that need
    // none of the others, and compute the rest from these. If B needs A, and C needs A and B, the
    // levels are A 0, B 1 and C 2. The key is the file name without its directory, as readelf
    // names the needed libraries in that form.
    QtLibraryRecordMap records;
    QDirIterator it(
        directory, QStringList(QLatin1String("*.so")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QtLibraryRecord &record = records[it.fileName()];
        record.dependencies = neededLibraries(readelf, QFileInfo(path).absoluteFilePath());
        // -1 marks a level that has not been computed yet.
        record.level = -1;
    }
    for (auto it = records.begin(); it != records.end(); ++it) {
        const bool needsFound = std::any_of(
            it->dependencies.cbegin(), it->dependencies.cend(), [&](const QString &dependency) {
                // Neither a library's mention of itself nor one that is not in the directory, such
                // as a system library, counts as a dependency here.
                return dependency != it.key() && records.contains(dependency);
            });
        if (!needsFound)
            it->level = 0;
    }
    for (auto it = records.begin(); it != records.end(); ++it) {
        // The call also stores the levels of the libraries it passes on its way, and the test
        // skips those when their turn comes.
        if (it->level == -1)
            assignLibraryLevel(it.key(), records);
    }

    QList<QtLibraryRecord> ordered;
    for (auto it = records.begin(); it != records.end(); ++it) {
        it->name = libraryShortName(it.key());
        // A "*.so" file that is not named "lib<name>.so" has no name to load it by.
        if (!it->name.isEmpty())
            ordered.append(*it);
    }
    // Sorting by level puts a library behind the ones it needs, as far as they form no cycle, so
    // the list can be loaded from front to back.
    std::stable_sort(ordered.begin(), ordered.end(), &AndroidManager::libraryLessThan);
    for (const QtLibraryRecord &record : qAsConst(ordered))
        result.append(record.name);
    return result;
}

// Gives a library the level one above the highest of those it needs, working out missing levels on
// the way down, and stores it in the record. A file name without a record returns 0.
int AndroidManager::assignLibraryLevel(const QString &fileName, QtLibraryRecordMap &records)
{
    // A record being computed has the level -2: a dependency cycle that leads back to it is
    // not followed again.
    const auto found = records.find(fileName);
    if (found == records.end())
        return 0;
    if (found->level >= 0 || found->level == -2)
        return found->level;
    found->level = -2;
    // Starting at -1 makes the result 0 when nothing counts. Take A and B that need each other,
    // with A asked first: B finds A still being computed and gets 0, then A gets 1.
    int highest = -1;
    const QStringList dependencies = found->dependencies;
    for (const QString &dependency : dependencies) {
        if (dependency == fileName)
            continue;
        const auto needed = records.find(dependency);
        if (needed == records.end())
            continue;
        const int level
            = needed->level == -1 ? assignLibraryLevel(dependency, records) : needed->level;
        // A negative level belongs to a library whose computation is still under way further up
        // the calls; it adds nothing to the highest level.
        if (level >= 0)
            highest = qMax(highest, level);
    }
    records[fileName].level = highest + 1;
    return highest + 1;
}

bool AndroidManager::libraryLessThan(const QtLibraryRecord &first, const QtLibraryRecord &second)
{
    // The name settles equal levels, so the same directory gives the same order on each run.
    if (first.level != second.level)
        return first.level < second.level;
    return first.name < second.name;
}

// The file text with its lowest place marker filled with the level.
static QString fillLevel(const QString &file, int level)
{
    static const QRegularExpression marker(QLatin1String("%[0-9]"));
    // The marker is looked for first because arg() prints a warning for a text without one. With
    // level 8, "jar/base-%1.jar" becomes "jar/base-8.jar", and "jar/base.jar" stays as it is.
    return file.contains(marker) ? file.arg(level) : file;
}

// Collects what the rules file lists for the libraries chosen in "libs.xml": jar files or native
// libraries, depending on jars. The level is settled first because it becomes part of the file
// names, then the entries are gathered and those that are replaced are taken out.
QString AndroidManager::localItemsToLoad(const Buildora::Target *target, int apiLevel, bool jars)
{
    const QString tag = jars ? QLatin1String("jar") : QLatin1String("lib");
    QDomDocument rules;
    if (!readXmlFile(target, rules, rulesXmlPath(target)))
        return QString();
    const QStringList selected = qtLibs(target) + prebundledLibs(target);

    const QDomElement root = rules.documentElement();
    const QString versionTag = QLatin1String("version");
    for (QDomElement version = root.firstChildElement(QLatin1String("platforms"))
                                   .firstChildElement(tag + QLatin1Char('s'))
                                   .firstChildElement(versionTag);
         !version.isNull(); version = version.nextSiblingElement(versionTag)) {
        // A version can point to another one whose files serve it as well: with value 10 and
        // symlink 9, a request for 10 goes on with 9. Only one such step is followed, and a level
        // that is not listed stays as it was requested.
        if (version.attribute(QLatin1String("value")).toInt() == apiLevel) {
            if (version.hasAttribute(QLatin1String("symlink")))
                apiLevel = version.attribute(QLatin1String("symlink")).toInt();
            break;
        }
    }

    // Entries, each to be followed by ":"; a replaced entry goes as a whole, never a part of
    // another.
    QStringList entries;
    const QString libTag = QLatin1String("lib");
    for (QDomElement lib
         = root.firstChildElement(QLatin1String("dependencies")).firstChildElement(libTag);
         !lib.isNull(); lib = lib.nextSiblingElement(libTag)) {
        // Entries for libraries that the project has not selected contribute nothing and replace
        // nothing either.
        if (!selected.contains(lib.attribute(QLatin1String("name"))))
            continue;
        const QDomElement depends = lib.firstChildElement(QLatin1String("depends"));
        for (QDomElement e = depends.firstChildElement(tag); !e.isNull();
             e = e.nextSiblingElement(tag)) {
            entries.append(fillLevel(e.attribute(QLatin1String("file")), apiLevel));
        }
        const QDomElement replaces = lib.firstChildElement(QLatin1String("replaces"));
        for (QDomElement e = replaces.firstChildElement(tag); !e.isNull();
             e = e.nextSiblingElement(tag)) {
            // The level is filled in on this side too, as the comparison is with finished entries.
            // It acts on what has been gathered so far, from earlier libraries too, so the order
            // of the rules file matters: the same entry added by a later library stays.
            entries.removeAll(fillLevel(e.attribute(QLatin1String("file")), apiLevel));
        }
    }
    QString result;
    // The last entry is followed by a colon as well: "a.jar" and "b.jar" give "a.jar:b.jar:", and
    // no entries give an empty text.
    for (const QString &entry : qAsConst(entries))
        result += entry + QLatin1Char(':');
    return result;
}

QString AndroidManager::localLibsToLoad(const Buildora::Target *target, int apiLevel)
{
    return localItemsToLoad(target, apiLevel, false);
}

QString AndroidManager::localJarsToLoad(const Buildora::Target *target, int apiLevel)
{
    return localItemsToLoad(target, apiLevel, true);
}

} // namespace Internal
} // namespace Android
