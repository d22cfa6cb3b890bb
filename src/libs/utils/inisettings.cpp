#include "inisettings.h"

#include "filesaver.h"
#include "variantstream.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPoint>
#include <QRect>
#include <QSaveFile>
#include <QSize>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace Utils {

// Save failures by file name. QSettings saves from whichever thread uses the object, so the
// table is behind a lock.
static QMutex s_errorMutex;
static QHash<QString, QString> s_writeErrors;

// The read-only objects: the private copy each one reads, with the file it stands for and why
// it is not written. Behind the lock above.
struct ReadOnlyFile
{
    QString fileName;
    QString reason;
};
static QHash<QString, ReadOnlyFile> s_readOnlyFiles;

static const char originalFileNameProperty[] = "_vx_iniFileName";

static QString tr(const char *text)
{
    return QCoreApplication::translate("Utils::IniSettings", text);
}

static void setWriteError(const QString &fileName, const QString &error)
{
    QMutexLocker locker(&s_errorMutex);
    if (error.isEmpty())
        s_writeErrors.remove(fileName);
    else
        s_writeErrors.insert(fileName, error);
}

// ---- Writing

static bool isHexDigit(ushort ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

static void appendHex(QByteArray &out, uint value, int width)
{
    out += QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}

static void appendEscapedKey(QByteArray &out, const QString &key)
{
    for (const QChar c : key) {
        const ushort ch = c.unicode();
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
            || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch == '/') {
            out += '\\';
        } else if (ch <= 0xFF) {
            out += '%';
            appendHex(out, ch, 2);
        } else {
            out += "%U";
            appendHex(out, ch, 4);
        }
    }
}

static void appendEscapedString(QByteArray &out, const QString &str)
{
    const int start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar c : str) {
        const ushort ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // A hex escape reads every hex digit after it, so a digit that follows one is escaped.
        if (escapeNextIfDigit && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch >= 0x7F) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                out += char(ch);
            }
        }
    }
    if (needsQuotes
        || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

static QString variantToString(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return QLatin1String("@ByteArray(") + QString::fromLatin1(bytes.constData(), bytes.size())
            + QLatin1Char(')');
    }
    case QMetaType::QString: {
        const QString s = v.toString();
        return s.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + s : s;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence:
        return v.toString();
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = v.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = v.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    default: {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_0);
        stream << v;
        return QLatin1String("@Variant(") + QString::fromLatin1(bytes.constData(), bytes.size())
            + QLatin1Char(')');
    }
    }
}

static void appendValue(QByteArray &out, const QVariant &value)
{
    const int type = value.userType();
    const bool isList = type == QMetaType::QStringList
        || (type == QMetaType::QVariantList && value.toList().size() != 1);
    if (!isList) {
        appendEscapedString(out, variantToString(value));
        return;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty()) {
        // Tells an empty list from a list holding one empty string.
        out += "@Invalid()";
        return;
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i)
            out += ", ";
        appendEscapedString(out, variantToString(items.at(i)));
    }
}

QByteArray IniSettings::serialize(const QSettings::SettingsMap &map)
{
#ifdef Q_OS_WIN
    const char *eol = "\r\n";
#else
    const char *eol = "\n";
#endif
    // Top-level keys go to [General]; a real group of that name is written as [%General].
    QMap<QString, QList<QSettings::SettingsMap::const_iterator>> sections;
    QList<QSettings::SettingsMap::const_iterator> general;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            general.append(it);
        else
            sections[it.key().left(slash)].append(it);
    }

    QByteArray out;
    const auto writeSection
        = [&](const QByteArray &header,
              const QList<QSettings::SettingsMap::const_iterator> &entries, int prefixLength) {
              if (!out.isEmpty())
                  out += eol;
              out += '[' + header + ']' + eol;
              for (const auto &it : entries) {
                  appendEscapedKey(out, it.key().mid(prefixLength));
                  out += '=';
                  appendValue(out, it.value());
                  out += eol;
              }
          };
    if (!general.isEmpty())
        writeSection("General", general, 0);
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        QByteArray header;
        if (it.key() == QLatin1String("General")) {
            header = "%General";
        } else if (it.key().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            // "[general]" in any case means the top level; an escaped first letter keeps the
            // group, for Qt's reader too.
            header += '%';
            appendHex(header, it.key().at(0).unicode(), 2);
            appendEscapedKey(header, it.key().mid(1));
        } else {
            appendEscapedKey(header, it.key());
        }
        writeSection(header, it.value(), it.key().size() + 1);
    }
    return out;
}

// ---- Reading

static int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

static QString unescapedKey(const QByteArray &key)
{
    QString result;
    QByteArray raw; // bytes outside escapes: Latin-1, as QSettings reads keys
    const auto flush = [&] {
        result += QString::fromLatin1(raw);
        raw.clear();
    };
    for (int i = 0; i < key.size(); ++i) {
        const char ch = key.at(i);
        if (ch == '\\') {
            flush();
            result += QLatin1Char('/');
            continue;
        }
        if (ch == '%') {
            const bool wide = i + 1 < key.size() && key.at(i + 1) == 'U';
            const int digits = wide ? 4 : 2;
            const int from = wide ? i + 2 : i + 1;
            if (from + digits <= key.size()) {
                uint value = 0;
                bool ok = true;
                for (int j = from; j < from + digits && ok; ++j) {
                    const int h = hexValue(key.at(j));
                    ok = h >= 0;
                    value = value * 16 + uint(h);
                }
                if (ok) {
                    flush();
                    result += QChar(ushort(value));
                    i = from + digits - 1;
                    continue;
                }
            }
        }
        raw += ch;
    }
    flush();
    return result;
}

// Splits a value into its strings. Returns true when it is a list (an unquoted comma occurs).
static bool unescapedStrings(const QByteArray &str, QString *single, QStringList *list)
{
    QString current;
    bool isList = false;
    bool inQuotes = false;
    bool currentQuoted = false;
    int chopLimit = 0; // trailing blanks before this length are part of the value
    const auto chopTrailingBlanks = [&] {
        int n = current.size();
        while (n > chopLimit
            && (current.at(n - 1) == QLatin1Char(' ') || current.at(n - 1) == QLatin1Char('\t')))
            --n;
        current.truncate(n);
    };
    const auto skipBlanks = [&](int i) {
        while (i < str.size() && (str.at(i) == ' ' || str.at(i) == '\t'))
            ++i;
        return i;
    };

    int i = skipBlanks(0);
    while (i < str.size()) {
        const char ch = str.at(i);
        if (ch == '\\') {
            ++i;
            if (i >= str.size())
                break;
            const char e = str.at(i++);
            switch (e) {
            case 'a':
                current += QLatin1Char('\a');
                break;
            case 'b':
                current += QLatin1Char('\b');
                break;
            case 'f':
                current += QLatin1Char('\f');
                break;
            case 'n':
                current += QLatin1Char('\n');
                break;
            case 'r':
                current += QLatin1Char('\r');
                break;
            case 't':
                current += QLatin1Char('\t');
                break;
            case 'v':
                current += QLatin1Char('\v');
                break;
            case '"':
            case '?':
            case '\'':
            case '\\':
                current += QLatin1Char(e);
                break;
            case 'x': {
                uint value = 0;
                while (i < str.size() && hexValue(str.at(i)) >= 0)
                    value = (value * 16 + uint(hexValue(str.at(i++)))) & 0xFFFF;
                current += QChar(ushort(value));
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    uint value = uint(e - '0');
                    while (i < str.size() && str.at(i) >= '0' && str.at(i) <= '7')
                        value = (value * 8 + uint(str.at(i++) - '0')) & 0xFFFF;
                    current += QChar(ushort(value));
                }
                // Any other escaped character (a line continuation too) is dropped.
                break;
            }
            chopLimit = current.size();
            continue;
        }
        if (ch == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                i = skipBlanks(i);
            chopLimit = current.size();
            continue;
        }
        if (ch == ',' && !inQuotes) {
            if (!currentQuoted)
                chopTrailingBlanks();
            isList = true;
            list->append(current);
            current.clear();
            chopLimit = 0;
            currentQuoted = false;
            i = skipBlanks(i + 1);
            continue;
        }
        int j = i + 1;
        while (j < str.size() && str.at(j) != '\\' && str.at(j) != '"' && str.at(j) != ',')
            ++j;
        // Bytes outside escapes are UTF-8, as QSettings reads them (it writes none itself).
        current += QString::fromUtf8(str.constData() + i, j - i);
        i = j;
    }
    if (!currentQuoted)
        chopTrailingBlanks();
    if (isList)
        list->append(current);
    else
        *single = current;
    return isList;
}

static bool parseInts(const QString &s, int count, QList<int> *values)
{
    const QStringList parts = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != count)
        return false;
    for (const QString &p : parts) {
        bool ok = false;
        values->append(p.toInt(&ok));
        if (!ok)
            return false;
    }
    return true;
}

static QVariant stringToVariant(const QString &s)
{
    if (!s.startsWith(QLatin1Char('@')) || !s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@@")))
            return s.mid(1);
        return s;
    }
    const auto inner = [&s](int prefix) { return s.mid(prefix, s.size() - prefix - 1); };
    if (s.startsWith(QLatin1String("@ByteArray(")))
        return inner(11).toLatin1();
    if (s.startsWith(QLatin1String("@Variant("))) {
        QDataStream stream(inner(9).toLatin1());
        stream.setVersion(QDataStream::Qt_4_0);
        QVariant result;
        return readVariant(stream, &result) ? result : QVariant();
    }
    if (s == QLatin1String("@Invalid()"))
        return QVariant();
    QList<int> n;
    if (s.startsWith(QLatin1String("@Rect(")) && parseInts(inner(6), 4, &n))
        return QRect(n.at(0), n.at(1), n.at(2), n.at(3));
    if (s.startsWith(QLatin1String("@Size(")) && parseInts(inner(6), 2, &n))
        return QSize(n.at(0), n.at(1));
    if (s.startsWith(QLatin1String("@Point(")) && parseInts(inner(7), 2, &n))
        return QPoint(n.at(0), n.at(1));
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    return s;
}

static QString normalizedKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

static QVariant stringListToVariant(const QStringList &strings)
{
    QStringList plain = strings;
    for (QString &s : plain) {
        if (!s.startsWith(QLatin1Char('@')))
            continue;
        if (s.startsWith(QLatin1String("@@"))) {
            s.remove(0, 1);
            continue;
        }
        QVariantList variants;
        for (const QString &t : strings)
            variants.append(stringToVariant(t));
        return variants;
    }
    return plain;
}

QSettings::SettingsMap IniSettings::parse(const QByteArray &data)
{
    QSettings::SettingsMap map;
    QList<QByteArray> lines = data.split('\n');
    if (!lines.isEmpty() && lines.first().startsWith("\xEF\xBB\xBF"))
        lines.first().remove(0, 3);

    QString prefix;
    for (int n = 0; n < lines.size(); ++n) {
        QByteArray line = lines.at(n);
        // A backslash at the end of a line continues the value on the next one.
        while (n + 1 < lines.size()) {
            const QByteArray stripped = line.endsWith('\r') ? line.left(line.size() - 1) : line;
            int backslashes = 0;
            while (backslashes < stripped.size()
                && stripped.at(stripped.size() - 1 - backslashes) == '\\')
                ++backslashes;
            if (backslashes % 2 == 0)
                break;
            line = stripped.left(stripped.size() - 1) + lines.at(++n);
        }
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[')) {
            const int end = trimmed.indexOf(']');
            const QByteArray name = trimmed.mid(1, end < 0 ? -1 : end - 1).trimmed();
            if (name.compare("General", Qt::CaseInsensitive) == 0)
                prefix.clear();
            else if (name.compare("%General", Qt::CaseInsensitive) == 0)
                prefix = QStringLiteral("General/");
            else
                prefix = unescapedKey(name) + QLatin1Char('/');
            continue;
        }
        const int equals = line.indexOf('=');
        if (equals < 0)
            continue;
        // QSettings finds a key only in its normal form ("a/b", no empty part), and a save
        // could not write a key back that has an empty part.
        const QString key = normalizedKey(prefix + unescapedKey(line.left(equals).trimmed()));
        if (key.isEmpty())
            continue;
        QString single;
        QStringList list;
        const QVariant value = unescapedStrings(line.mid(equals + 1), &single, &list)
            ? stringListToVariant(list)
            : stringToVariant(single);
        map.insert(key, value);
    }
    return map;
}

// ---- The registered format

static bool readIni(QIODevice &device, QSettings::SettingsMap &map)
{
    map = IniSettings::parse(device.readAll());
    return true;
}

static bool writeIni(QIODevice &device, const QSettings::SettingsMap &map)
{
    auto file = qobject_cast<QFileDevice *>(&device);
    const QString fileName = file ? file->fileName() : QString();
    const QByteArray data = IniSettings::serialize(map);
    const auto fail = [&fileName](const QString &reason) {
        setWriteError(fileName, reason);
        return false;
    };

    // QSettings hands us a buffered QSaveFile: a full disk shows only when the buffer is
    // flushed, and a short write only in the size. Returning false makes QSettings discard
    // the new file and keep the old one.
    // QFileDevice often says only "Unknown error"; the system's own reason is kept instead.
    const auto reason = [&device] {
        return errno ? QString::fromLocal8Bit(std::strerror(errno)) : device.errorString();
    };
    errno = 0;
    if (device.write(data) != data.size())
        return fail(reason());
    if (file) {
        if (!file->flush() || file->error() != QFileDevice::NoError)
            return fail(reason());
        if (file->size() != data.size())
            return fail(
                tr("Only %1 of %2 bytes could be written.").arg(file->size()).arg(data.size()));
    }
    setWriteError(fileName, QString());
    return true;
}

// The format of the read-only objects: QSettings takes the lock of the private copy and calls
// this, which keeps the file that the object stands for as it is.
static bool writeNothing(QIODevice &device, const QSettings::SettingsMap &)
{
    auto file = qobject_cast<QFileDevice *>(&device);
    const QString copy = file ? file->fileName() : QString();
    ReadOnlyFile original;
    {
        QMutexLocker locker(&s_errorMutex);
        original = s_readOnlyFiles.value(copy);
    }
    if (!original.fileName.isEmpty())
        setWriteError(original.fileName, original.reason);
    return false;
}

static QSettings::Format readOnlyFormat()
{
    static const QSettings::Format registered
        = QSettings::registerFormat(QStringLiteral("ini"), readIni, writeNothing);
    return registered;
}

QSettings::Format IniSettings::format()
{
    static const QSettings::Format registered
        = QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
    return registered;
}

QSettings *IniSettings::create(const QString &fileName, QObject *parent)
{
    return new QSettings(QFileInfo(fileName).absoluteFilePath(), format(), parent);
}

// Everything could be written, so what failed is the last step of the save: the new file could
// not be linked into the folder or renamed onto the old one (the file is a mount point, say).
// That step is tried with the file's own contents, under the lock QSettings saves under: the
// file stays as it is either way.
static QString replaceError(const QString &fileName)
{
    QFile current(fileName);
    if (!current.exists())
        return QString();
    QLockFile lock(fileName + QLatin1String(".lock"));
    if (!lock.tryLock(0))
        return QString();
    if (!current.open(QIODevice::ReadOnly))
        return current.errorString();
    FileSaver saver(fileName);
    saver.write(current.readAll());
    return saver.finalize() ? QString() : saver.reason();
}

QString IniSettings::writeError(const QString &fileName)
{
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    {
        QMutexLocker locker(&s_errorMutex);
        const QString recorded = s_writeErrors.value(absolute);
        if (!recorded.isEmpty())
            return recorded;
    }
    // The save stopped before writing; find out where.
    QString existing = QFileInfo(absolute).path();
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            break;
        existing = parent;
    }
    const QFileInfo dir(existing);
    if (dir.exists() && !dir.isDir())
        return tr("%1 is not a directory.").arg(QDir::toNativeSeparators(dir.absoluteFilePath()));
    if (!QDir().mkpath(QFileInfo(absolute).path()))
        return tr("Cannot create the directory %1.")
            .arg(QDir::toNativeSeparators(QFileInfo(absolute).path()));
    // QSettings also stops when it cannot write its lock file, on a full disk for instance.
    QSaveFile probe(absolute);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    errno = 0;
    const QByteArray block(int(qMax<qint64>(4096, QFileInfo(absolute).size())), ' ');
    const bool written = probe.write(block) == block.size() && probe.flush();
    const int error = errno;
    probe.cancelWriting();
    if (!written)
        return error ? QString::fromLocal8Bit(std::strerror(error)) : probe.errorString();
    return replaceError(absolute);
}

QString IniSettings::lockError(const QString &fileName)
{
    const QString lock = QFileInfo(fileName).absoluteFilePath() + QLatin1String(".lock");
    // The lock is the name itself: a link is never followed (one that leads nowhere, or to
    // itself, would make the lock wait for good), it is removed as a stale lock is.
    const QFileInfo info(lock);
    const bool isLink = info.isSymLink();
    if (!isLink && !info.exists())
        return QString();
    if ((isLink || !info.isDir()) && QFileInfo(info.path()).isWritable())
        return QString();
    return tr("The lock file %1 can neither be taken nor removed.")
        .arg(QDir::toNativeSeparators(lock));
}

namespace {

// The private copy a read-only settings object reads. A child of the object: it goes after the
// object's last save.
class ReadOnlyCopy : public QObject
{
public:
    ReadOnlyCopy(const QString &fileName, const QString &reason)
        : m_directory(QDir::tempPath() + QLatin1String("/veltranix-settings-XXXXXX"))
    {
        if (!m_directory.isValid())
            return;
        m_copy = m_directory.filePath(QFileInfo(fileName).fileName());
        QFile original(fileName);
        QFile copy(m_copy);
        // Without a copy the object starts empty, as on a missing file.
        if (original.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
            copy.write(original.readAll());
        QMutexLocker locker(&s_errorMutex);
        s_readOnlyFiles.insert(m_copy, ReadOnlyFile { fileName, reason });
    }
    ~ReadOnlyCopy() override
    {
        QMutexLocker locker(&s_errorMutex);
        s_readOnlyFiles.remove(m_copy);
    }

    QString copyFileName() const { return m_copy; }

private:
    QTemporaryDir m_directory;
    QString m_copy;
};

} // namespace

QSettings *IniSettings::createReadOnly(
    const QString &fileName, const QString &reason, QObject *parent)
{
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    auto copy = new ReadOnlyCopy(absolute, reason);
    // A copy that could not be made still gives an object that never writes the file.
    const QString path = copy->copyFileName().isEmpty()
        ? QDir::tempPath() + QLatin1String("/veltranix-unsaved/") + QFileInfo(absolute).fileName()
        : copy->copyFileName();
    auto settings = new QSettings(path, readOnlyFormat(), parent);
    copy->setParent(settings);
    settings->setProperty(originalFileNameProperty, absolute);
    // Until the first save the failure is known only here.
    setWriteError(absolute, reason);
    return settings;
}

QString IniSettings::fileName(const QSettings *settings)
{
    if (!settings)
        return QString();
    const QVariant original = settings->property(originalFileNameProperty);
    return original.isValid() ? original.toString() : settings->fileName();
}

bool IniSettings::removeStaleLock(const QString &fileName)
{
    const QString lock = QFileInfo(fileName).absoluteFilePath() + QLatin1String(".lock");
    // A link is removed itself, wherever it leads (see lockError()).
    const QFileInfo info(lock);
    if (!info.isSymLink() && !info.exists())
        return true;
    return QFile::remove(lock);
}

} // namespace Utils
