#pragma once

// Header-only: for the test plugins and suites that link the core.

#include <core/icore.h>
#include <core/ieditorfactory.h>
#include <core/mimedatabase.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestKit {

// An editor factory for one MIME type that makes editors of the given class (constructed
// without arguments).
template <typename Editor> class TestEditorFactory : public Core::IEditorFactory
{
public:
    TestEditorFactory(const QString &mimeType, const Core::Id &id, const QString &displayName)
        : m_mimeType(mimeType)
        , m_id(id)
        , m_displayName(displayName)
    {
    }
    QStringList mimeTypes() const override { return { m_mimeType }; }
    Core::Id id() const override { return m_id; }
    QString displayName() const override { return m_displayName; }
    Core::IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new Editor;
        editor->setParent(parent);
        return editor;
    }

private:
    QString m_mimeType;
    Core::Id m_id;
    QString m_displayName;
};

// Adds a MIME type that files named by the glob pattern (such as "*.vxe") have.
inline bool addTestMimeType(
    const QString &type, const QString &comment, const QString &glob, QString *errorMessage)
{
    QByteArray xml = "<?xml version=\"1.0\"?>"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                     "<mime-type type=\""
        + type.toUtf8() + "\"><comment>" + comment.toUtf8() + "</comment><glob pattern=\""
        + glob.toUtf8() + "\"/></mime-type></mime-info>";
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    return Core::ICore::mimeDatabase()->addMimeTypes(&buffer, errorMessage);
}

} // namespace TestKit
