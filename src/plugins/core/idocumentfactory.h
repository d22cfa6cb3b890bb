#pragma once

#include "core_global.h"

#include <QObject>
#include <QStringList>

namespace Core {

class IDocument;

// A pooled factory of documents that open without an editor.
class CORE_EXPORT IDocumentFactory : public QObject
{
    Q_OBJECT

public:
    explicit IDocumentFactory(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~IDocumentFactory() override = default;

    virtual QStringList mimeTypes() const = 0;
    // Null when the file cannot be opened.
    virtual IDocument *open(const QString &fileName) = 0;
};

} // namespace Core
