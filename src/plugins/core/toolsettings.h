#pragma once

#include "dialogs/ioptionspage.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>

namespace Core {
namespace Internal {

class ExternalTool;
class ExternalToolConfig;

// The "External Tools" options page: edits copies of the external tools and, on apply, writes
// the user's description files and hands the new set to the external tool manager.
class CORE_EXPORT ToolSettings : public IOptionsPage
{
    Q_OBJECT

public:
    explicit ToolSettings(QObject *parent = nullptr);
    ~ToolSettings() override;

    bool matches(const QString &searchKeyWord) const override;
    QWidget *createPage(QWidget *parent) override;
    void apply() override;
    void finish() override;

    // A path in the user's "externaltools" folder for a new file named like proposal, or an
    // empty string when every candidate is taken.
    static QString freeUserToolFilePath(const QString &proposal);

private:
    static void takeEditsFromLaterPlaces(const QMap<QString, QList<ExternalTool *>> &tools,
        const QMap<QString, ExternalTool *> &heldTools);

    QString m_searchKeywords;
    QPointer<ExternalToolConfig> m_widget;
    // Ids of the tools whose last write failed: the manager holds them as edited, so only this
    // tells the next apply to write them again.
    QSet<QString> m_unsavedToolIds;
};

} // namespace Internal
} // namespace Core
