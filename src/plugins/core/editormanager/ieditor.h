#pragma once

#include "../core_global.h"
#include "../icontext.h"

namespace Core {

class IDocument;

// An editor: a context object whose widget shows a document.
class CORE_EXPORT IEditor : public IContext
{
    Q_OBJECT

public:
    explicit IEditor(QObject *parent = nullptr)
        : IContext(parent)
    {
    }
    ~IEditor() override = default;

    // Null when the editor has no document.
    virtual IDocument *document() = 0;

signals:
    void changed();
};

} // namespace Core
