#pragma once

#include "core_global.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Core {

class MimeType;
class MimeTypeData;

namespace Internal {

// Reads shared-mime-info XML and hands every finished type to addMimeType().
class CORE_EXPORT BaseMimeTypeParser
{
    Q_DISABLE_COPY(BaseMimeTypeParser)

public:
    BaseMimeTypeParser() = default;
    virtual ~BaseMimeTypeParser() = default;

    // errorMessage may be null.
    bool parse(QIODevice *device, const QString &fileName, QString *errorMessage);

protected:
    // False stops the reading.
    virtual bool addMimeType(const MimeType &type, QString *errorMessage) = 0;

private:
    void addGlobPattern(const QString &pattern, const QString &weight,
                        Qt::CaseSensitivity caseSensitivity, MimeTypeData *record) const;
};

} // namespace Internal
} // namespace Core
