/*
 * Presents the documents as a tree with everything preselected and turns the selection into the
 * list to save. Each row carries its document pointer as user data, and collectItemsToSave() reads
 * those pointers back into m_itemsToSave. Discarding takes the same path with an empty selection,
 * so it too ends as accepted, with nothing to save. updateSaveButton() keeps the Save button in
 * step with the selection.
 */
#include "saveitemsdialog.h"
#include "ui_saveitemsdialog.h"

#include "../fileiconprovider.h"
#include "../idocument.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

namespace Core {
namespace Internal {

SaveItemsDialog::SaveItemsDialog(QWidget *parent, QList<IDocument *> items)
    : QDialog(parent)
    , m_ui(new Ui::SaveItemsDialog)
{
    qRegisterMetaType<Core::IDocument *>("Core::IDocument*");

    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    QPushButton *discardButton =
        m_ui->buttonBox->addButton(tr("Do not Save"), QDialogButtonBox::DestructiveRole);
    QPushButton *saveButton = m_ui->buttonBox->button(QDialogButtonBox::Save);
    saveButton->setDefault(true);
    m_ui->treeWidget->setFocus();
    m_ui->saveBeforeBuildCheckBox->setVisible(false);

    for (IDocument *document : qAsConst(items)) {
        QString visibleName;
        QString directory;
        const QString fileName = document->fileName();
        auto item = new QTreeWidgetItem(m_ui->treeWidget);
        // A document without a file has only a proposed name; its folder column stays empty and it
        // gets no icon.
        if (fileName.isEmpty()) {
            visibleName = document->proposedFileName();
        } else {
            const QFileInfo info(fileName);
            directory = QDir::toNativeSeparators(info.absolutePath());
            visibleName = info.fileName();
            item->setIcon(0, FileIconProvider::instance()->icon(info));
        }
        item->setText(0, visibleName);
        item->setText(1, directory);
        item->setData(0, Qt::UserRole, QVariant::fromValue(document));
    }

    m_ui->treeWidget->resizeColumnToContents(0);
    m_ui->treeWidget->selectAll();
    // Measuring leaves its last text on the button, so updateSaveButton() has to run afterwards to
    // put the right one back.
    adjustButtonWidths();
    updateSaveButton();

    connect(saveButton, &QAbstractButton::clicked, this, &SaveItemsDialog::collectItemsToSave);
    connect(discardButton, &QAbstractButton::clicked, this, &SaveItemsDialog::discardAll);
    connect(m_ui->treeWidget, &QTreeWidget::itemSelectionChanged, this,
            &SaveItemsDialog::updateSaveButton);
}

// Defined here, where Ui::SaveItemsDialog is complete, because the unique_ptr needs the full type
// to delete it.
SaveItemsDialog::~SaveItemsDialog() = default;

void SaveItemsDialog::setPromptText(const QString &prompt)
{
    m_ui->msgLabel->setText(prompt);
}

void SaveItemsDialog::showAlwaysSaveOption(const QString &text)
{
    m_ui->saveBeforeBuildCheckBox->setText(text);
    m_ui->saveBeforeBuildCheckBox->setVisible(true);
}

bool SaveItemsDialog::isAlwaysSaveChecked() const
{
    return m_ui->saveBeforeBuildCheckBox->isChecked();
}

// Empty until collectItemsToSave() has run, and also after a discard; the pointers are the
// caller's documents, not copies.
QList<IDocument *> SaveItemsDialog::documentsToSave() const
{
    return m_itemsToSave;
}

void SaveItemsDialog::collectItemsToSave()
{
    m_itemsToSave.clear();
    const QList<QTreeWidgetItem *> selected = m_ui->treeWidget->selectedItems();
    for (QTreeWidgetItem *item : selected)
        m_itemsToSave.append(item->data(0, Qt::UserRole).value<IDocument *>());
    accept();
}

void SaveItemsDialog::discardAll()
{
    m_ui->treeWidget->clearSelection();
    collectItemsToSave();
}

// With three documents, selecting all three gives "Save All", two give "Save Selected", and none
// gives a disabled "Save".
void SaveItemsDialog::updateSaveButton()
{
    const int count = m_ui->treeWidget->topLevelItemCount();
    QPushButton *button = m_ui->buttonBox->button(QDialogButtonBox::Save);
    const int selected = m_ui->treeWidget->selectedItems().count();
    if (selected == count) {
        button->setEnabled(true);
        button->setText(tr("Save All"));
    } else if (selected == 0) {
        button->setEnabled(false);
        button->setText(tr("Save"));
    } else {
        button->setEnabled(true);
        button->setText(tr("Save Selected"));
    }
}

// Sets the minimum width to that of the widest text the button can get, so that it does not change
// size with the selection. A single document is either selected or not, so "Save Selected" cannot
// occur and is not measured.
void SaveItemsDialog::adjustButtonWidths()
{
    QStringList possibleTexts{tr("Save"), tr("Save All")};
    if (m_ui->treeWidget->topLevelItemCount() > 1)
        possibleTexts.append(tr("Save Selected"));
    QPushButton *button = m_ui->buttonBox->button(QDialogButtonBox::Save);
    int maxTextWidth = 0;
    for (const QString &text : qAsConst(possibleTexts)) {
        button->setText(text);
        maxTextWidth = qMax(maxTextWidth, button->sizeHint().width());
    }
    button->setMinimumWidth(maxTextWidth);
}

} // namespace Internal
} // namespace Core
