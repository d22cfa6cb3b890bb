#pragma once

#include "idocumentfactory.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

class IEditor;

// A pooled factory of editors; the editor manager chooses among them by MIME type or by id.
class CORE_EXPORT IEditorFactory : public IDocumentFactory
{
    Q_OBJECT

public:
    explicit IEditorFactory(QObject *parent = nullptr)
        : IDocumentFactory(parent)
    {
    }
    ~IEditorFactory() override = default;

    // A new, empty editor; the editor manager passes itself as the parent. May be null.
    virtual IEditor *createEditor(QWidget *parent) = 0;
    // Opens the file through the editor manager with this factory's kind of editor.
    IDocument *open(const QString &fileName) override;
};

} // namespace Core
