#pragma once

#include "core_global.h"
#include "id.h"

#include <QObject>
#include <QStringList>

namespace Core {

class IDocument;

// A pooled factory that opens files of some MIME types as documents. One that is not an editor
// factory opens its files outside the editor manager.
class CORE_EXPORT IDocumentFactory : public QObject
{
    Q_OBJECT

public:
    explicit IDocumentFactory(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~IDocumentFactory() override = default;

    // MIME type names, compared exactly.
    virtual QStringList mimeTypes() const = 0;
    virtual Id id() const = 0;
    virtual QString displayName() const = 0;
    // Null when the file cannot be opened.
    virtual IDocument *open(const QString &fileName) = 0;
};

} // namespace Core
