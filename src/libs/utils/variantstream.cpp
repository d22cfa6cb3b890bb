#include "variantstream.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QVariant>

#include <new>

namespace Utils {

namespace {

// Deeper nesting than any setting has; it also keeps Qt's recursive reader off the stack's end.
const int maxDepth = 64;

class VariantChecker
{
public:
    explicit VariantChecker(QDataStream &stream)
        : m_stream(stream)
        , m_hasNullFlag(stream.version() >= QDataStream::Qt_4_2)
    {}

    bool checkVariant(int depth);

private:
    bool ok() const { return m_stream.status() == QDataStream::Ok; }
    qint64 bytesLeft() const
    {
        QIODevice *device = m_stream.device();
        if (!device)
            return 0;
        return device->isSequential() ? device->bytesAvailable()
                                      : device->size() - device->pos();
    }
    // Reads a count and checks that count entries of at least minimumSize bytes each fit.
    bool readCount(qint64 minimumSize, quint32 *count)
    {
        m_stream >> *count;
        return ok() && qint64(*count) * minimumSize <= bytesLeft();
    }
    bool skip(qint64 size) { return m_stream.skipRawData(int(size)) == size; }
    // Values whose readers claim no room they have not read: Qt reads them into a scratch
    // value of their type.
    bool loadPlain(int type)
    {
        QVariant scratch(type, nullptr);
        return QMetaType::load(m_stream, type, scratch.data()) && ok();
    }
    int minimumVariantSize() const { return m_hasNullFlag ? 5 : 4; }
    int typeFromStream(quint32 id) const;
    bool checkValue(int type, int depth);

    QDataStream &m_stream;
    const bool m_hasNullFlag;
};

// Streams of Qt 4 number the types as Qt 4 did.
int VariantChecker::typeFromStream(quint32 id) const
{
    if (m_stream.version() >= QDataStream::Qt_5_0)
        return int(id);
    if (id == 127) // Qt 4's user type
        return QMetaType::User;
    if (id >= 128)
        return int(id) - 97;
    if (id == 75)
        return QMetaType::QSizePolicy;
    if (id > 75 && id <= 86)
        return int(id) - 1;
    return int(id);
}

bool VariantChecker::checkVariant(int depth)
{
    if (depth > maxDepth)
        return false;
    quint32 id = 0;
    m_stream >> id;
    if (m_hasNullFlag) {
        qint8 isNull = 0;
        m_stream >> isNull;
    }
    if (!ok())
        return false;
    return checkValue(typeFromStream(id), depth);
}

bool VariantChecker::checkValue(int type, int depth)
{
    quint32 count = 0;
    switch (type) {
    case QMetaType::UnknownType:
        // Before Qt 5 an invalid value is followed by an empty string.
        return m_stream.version() >= QDataStream::Qt_5_0 || loadPlain(QMetaType::QString);
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    // Strings and byte arrays are read in blocks as their bytes arrive, so a long claim ends
    // at the end of the data.
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QUrl:
    case QMetaType::QLocale:
    case QMetaType::QRegExp:
    case QMetaType::QRegularExpression:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QLine:
    case QMetaType::QLineF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::QColor:
        return loadPlain(type);
    case QMetaType::QBitArray:
        // A count of bits, then the bytes that hold them.
        m_stream >> count;
        return ok() && (qint64(count) + 7) / 8 <= bytesLeft() && skip((qint64(count) + 7) / 8);
    case QMetaType::QKeySequence:
        return readCount(4, &count) && skip(qint64(count) * 4);
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        if (!readCount(4, &count))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            if (!loadPlain(type == QMetaType::QStringList ? QMetaType::QString
                                                          : QMetaType::QByteArray))
                return false;
        }
        return true;
    case QMetaType::QVariantList:
        if (!readCount(minimumVariantSize(), &count))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            if (!checkVariant(depth + 1))
                return false;
        }
        return true;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        if (!readCount(4 + minimumVariantSize(), &count))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            if (!loadPlain(QMetaType::QString) || !checkVariant(depth + 1))
                return false;
        }
        return true;
    default:
        // Images, polygons, fonts, user types ...: no setting holds them.
        return false;
    }
}

} // namespace

bool readVariant(QDataStream &stream, QVariant *value)
{
    *value = QVariant();
    if (stream.status() != QDataStream::Ok)
        return false;
    stream.startTransaction();
    const bool sound = VariantChecker(stream).checkVariant(0);
    stream.rollbackTransaction();
    stream.resetStatus();
    if (!sound) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    try {
        stream >> *value;
    } catch (const std::bad_alloc &) {
        *value = QVariant();
        stream.resetStatus();
        stream.setStatus(QDataStream::ReadCorruptData);
    }
    if (stream.status() != QDataStream::Ok) {
        *value = QVariant();
        return false;
    }
    return true;
}

} // namespace Utils
