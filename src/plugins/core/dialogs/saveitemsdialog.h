#pragma once

#include "../core_global.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Core {

class IDocument;

namespace Internal {

namespace Ui {
class SaveItemsDialog;
}

// Lists modified documents and lets the user pick the ones to save. It saves nothing itself:
// the caller reads documentsToSave() after an accepted exec().
class CORE_EXPORT SaveItemsDialog : public QDialog
{
    Q_OBJECT

public:
    SaveItemsDialog(QWidget *parent, QList<Core::IDocument *> items);
    ~SaveItemsDialog() override;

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

    std::unique_ptr<Ui::SaveItemsDialog> m_ui;
    QList<Core::IDocument *> m_itemsToSave;
};

} // namespace Internal
} // namespace Core
