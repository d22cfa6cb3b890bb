#pragma once

// Stand-ins for the documents and modes the suites that start the core register. Header-only:
// only the suites that link the core include it.

#include <core/editormanager/ieditor.h>
#include <core/id.h>
#include <core/idocument.h>
#include <core/imode.h>

#include <QWidget>

namespace TestKit {

// A document that saves and reloads without touching a file and is never modified.
class TestDocument : public Core::IDocument
{
public:
    explicit TestDocument(const QString &fileName = QString(),
        const QString &mimeType = QLatin1String("application/octet-stream"), bool canSaveAs = true)
        : m_fileName(fileName)
        , m_mimeType(mimeType)
        , m_canSaveAs(canSaveAs)
    {
    }
    bool save(QString *, const QString &, bool) override { return true; }
    QString fileName() const override { return m_fileName; }
    QString defaultPath() const override { return QString(); }
    QString proposedFileName() const override { return QString(); }
    QString mimeType() const override { return m_mimeType; }
    bool isModified() const override { return false; }
    bool canSaveAs() const override { return m_canSaveAs; }
    bool reload(QString *, ReloadAction, ChangeType) override { return true; }
    void rename(const QString &) override { }

    QString m_fileName;
    QString m_mimeType;
    bool m_canSaveAs;
};

// An editor with plain answers for everything a suite does not care about: no duplicates, no
// state, not transient, no tool bar. Suites override what they test.
class TestEditorBase : public Core::IEditor
{
public:
    bool createFromContents(const QString &) override { return false; }
    bool openFile(QString *, const QString &, const QString &) override { return false; }
    Core::IDocument *document() override { return nullptr; }
    Core::Id id() const override { return Core::Id("Test.Editor"); }
    QString displayName() const override { return m_displayName; }
    void setDisplayName(const QString &name) override { m_displayName = name; }
    bool canDuplicate() const override { return false; }
    Core::IEditor *createDuplicate(QWidget *) override { return nullptr; }
    QByteArray saveState() const override { return QByteArray(); }
    bool restoreState(const QByteArray &) override { return true; }
    bool isTransient() const override { return false; }
    QWidget *toolBarWidget() override { return nullptr; }

    QString m_displayName;
};

// A second mode beside the core's own, so that switching modes has somewhere to go. Takes
// ownership of the widget; a plain one when none is given.
class TestMode : public Core::IMode
{
public:
    explicit TestMode(QWidget *widget = nullptr)
    {
        setId(Core::Id("Test.Mode"));
        setDisplayName(QLatin1String("Test"));
        setPriority(10);
        setWidget(widget ? widget : new QWidget);
    }
};

} // namespace TestKit
