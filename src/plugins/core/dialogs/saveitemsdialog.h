#pragma once

#include "../core_global.h"

#include <QDialog>
#include <QList>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QTreeWidget;
QT_END_NAMESPACE

namespace Core {

class IDocument;

namespace Internal {

// Lists modified documents and lets the user pick the ones to save. It saves nothing itself:
// the caller reads documentsToSave() after an accepted exec().
class CORE_EXPORT SaveItemsDialog : public QDialog
{
    Q_OBJECT

public:
    SaveItemsDialog(QWidget *parent, QList<Core::IDocument *> items);

    void setPromptText(const QString &prompt);
    void showAlwaysSaveOption(const QString &text);
    bool isAlwaysSaveChecked() const;
    QList<Core::IDocument *> documentsToSave() const;

private slots:
    void collectItemsToSave();
    void discardAll();
    void updateSaveButton();

private:
    void adjustButtonWidths();

    QLabel *m_msgLabel;
    QTreeWidget *m_treeWidget;
    QCheckBox *m_saveBeforeBuildCheckBox;
    QDialogButtonBox *m_buttonBox;
    QList<Core::IDocument *> m_itemsToSave;
};

} // namespace Internal
} // namespace Core
