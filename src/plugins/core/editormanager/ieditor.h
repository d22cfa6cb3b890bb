#pragma once

#include "../core_global.h"
#include "../icontext.h"
#include "../id.h"

#include <QByteArray>

namespace Core {

class IDocument;

// One editor: a context object whose widget shows a document. Duplicates share the document.
class CORE_EXPORT IEditor : public IContext
{
    Q_OBJECT

public:
    explicit IEditor(QObject *parent = nullptr)
        : IContext(parent)
    {
    }
    ~IEditor() override = default;

    // Fills a new, unnamed editor; false makes the editor manager delete it.
    virtual bool createFromContents(const QString &contents) = 0;
    // Loads realFileName (the file itself or its auto-save copy) as the document of fileName; on
    // failure errorString says why.
    virtual bool openFile(
        QString *errorString, const QString &fileName, const QString &realFileName)
        = 0;
    virtual IDocument *document() = 0;
    // The kind of editor: the id of the factory that made it.
    virtual Id id() const = 0;
    virtual QString displayName() const = 0;
    virtual void setDisplayName(const QString &title) = 0;

    virtual bool canDuplicate() const = 0;
    // A second editor on the same document; the editor manager passes a null parent.
    virtual IEditor *createDuplicate(QWidget *parent) = 0;

    virtual QByteArray saveState() const = 0;
    virtual bool restoreState(const QByteArray &state) = 0;

    virtual int currentLine() const { return 0; }
    virtual int currentColumn() const { return 0; }
    // column is -1 when only a line is known.
    virtual void gotoLine(int line, int column = -1)
    {
        Q_UNUSED(line)
        Q_UNUSED(column)
    }

    // A transient editor's document is not watched, not added to the recent files and not
    // followed as the current file.
    virtual bool isTransient() const = 0;
    // Shown in the middle of the editor tool bar; null for none.
    virtual QWidget *toolBarWidget() = 0;
    // An invalid id means the edit mode.
    virtual Id preferredModeType() const { return Id(); }

signals:
    void changed();
};

} // namespace Core

Q_DECLARE_METATYPE(Core::IEditor *)
