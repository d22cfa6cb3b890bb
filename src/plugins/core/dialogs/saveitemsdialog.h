#pragma once

#include "ui_saveitemsdialog.h"

#include <QDialog>
#include <QList>

namespace Core {

class IDocument;

namespace Internal {

// The "Save Changes" dialog: lists modified documents, all selected at first, and lets the
// user save the selected ones, save none, or cancel.
class SaveItemsDialog : public QDialog
{
    Q_OBJECT

public:
    SaveItemsDialog(QWidget *parent, const QList<IDocument *> &documents);

    void setPromptText(const QString &text);
    void showAlwaysSaveOption(const QString &text);
    bool isAlwaysSaveChecked() const;
    // The documents chosen when the user pressed Save; empty after "Do not Save".
    QList<IDocument *> documentsToSave() const;

private:
    void collectItemsToSave();
    void discardAll();
    void updateSaveButton();

    Ui::SaveItemsDialog m_ui;
    QList<IDocument *> m_itemsToSave;
};

} // namespace Internal
} // namespace Core
