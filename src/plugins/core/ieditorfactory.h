#pragma once

#include "idocumentfactory.h"

namespace Core {

// A pooled factory of editors; the editor manager chooses among them by MIME type.
class CORE_EXPORT IEditorFactory : public IDocumentFactory
{
    Q_OBJECT

public:
    explicit IEditorFactory(QObject *parent = nullptr)
        : IDocumentFactory(parent)
    {
    }
    ~IEditorFactory() override = default;
};

} // namespace Core
