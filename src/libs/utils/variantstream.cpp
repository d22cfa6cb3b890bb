#include "variantstream.h"

#include <QDataStream>
#include <QVariant>

#include <new>

namespace Utils {

bool readVariant(QDataStream &stream, QVariant *value)
{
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
