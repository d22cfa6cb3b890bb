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
    explicit IEditor(QObject *parent = nullptr) : IContext(parent) {}
    ~IEditor() override = default;

    // Loads realFileName (the file itself or a copy of it) as the document of fileName; on
    // failure errorString says why.
    virtual bool openFile(
        QString *errorString, const QString &fileName, const QString &realFileName)
        = 0;
    // Null when the editor has no document.
    virtual IDocument *document() = 0;
    virtual void gotoLine(int line, int column = -1)
    {
        Q_UNUSED(line)
        Q_UNUSED(column)
    }

signals:
    void changed();
};

} // namespace Core
