#pragma once

#include "ioptionspage.h"

QT_BEGIN_NAMESPACE
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace Core {

namespace Internal {
namespace Ui {
class CommandMappings;
}
}

// An options page that maps commands to targets: a filterable tree of commands with a label and
// a target column, an editor for the current command's target, and buttons to import, export
// and reset all mappings. Subclasses fill the tree and give the target its meaning; they may
// provide the slots removeTargetIdentifier(), resetTargetIdentifier() and
// targetIdentifierChanged(), which the page connects to the target editor when they exist.
class CORE_EXPORT CommandMappings : public IOptionsPage
{
    Q_OBJECT

public:
    explicit CommandMappings(QObject *parent = nullptr);
    ~CommandMappings() override;

    QWidget *createPage(QWidget *parent) override;
    void apply() override { }
    void finish() override;

protected slots:
    virtual void commandChanged(QTreeWidgetItem *current);
    void filterChanged(const QString &f);
    virtual void importAction() { }
    virtual void exportAction() { }
    virtual void defaultAction() = 0;

protected:
    virtual void initialize() = 0;
    virtual void markPossibleCollisions(QTreeWidgetItem *) { }
    virtual void resetCollisionMarkers() { }

    // Only while the page widget exists.
    void setImportExportEnabled(bool enabled);
    QTreeWidget *commandList() const;
    QLineEdit *targetEdit() const;

    void setPageTitle(const QString &s);
    void setTargetLabelText(const QString &s);
    void setTargetEditTitle(const QString &s);
    void setTargetHeader(const QString &s);
    void setModified(QTreeWidgetItem *item, bool modified);
    // The filter text; empty while no page widget exists.
    QString filterText() const;
    // Shows or hides item and its subtree; true when the item ends up hidden.
    bool filter(const QString &filterString, QTreeWidgetItem *item);

private:
    Internal::Ui::CommandMappings *m_page = nullptr;
};

} // namespace Core
