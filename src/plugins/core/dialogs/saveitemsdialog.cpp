#include "saveitemsdialog.h"

#include "../idocument.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace Core {
namespace Internal {

SaveItemsDialog::SaveItemsDialog(QWidget *parent, const QList<IDocument *> &documents)
    : QDialog(parent)
{
    m_ui.setupUi(this);
    QPushButton *discardButton
        = m_ui.buttonBox->addButton(tr("Do not Save"), QDialogButtonBox::DestructiveRole);
    m_ui.buttonBox->button(QDialogButtonBox::Save)->setDefault(true);
    m_ui.treeWidget->setFocus();
    m_ui.saveBeforeBuildCheckBox->setVisible(false);

    for (IDocument *document : documents) {
        QString visibleName;
        QString directory;
        const QString fileName = document->fileName();
        if (fileName.isEmpty()) {
            visibleName = document->proposedFileName();
        } else {
            const QFileInfo info(fileName);
            directory = QDir::toNativeSeparators(info.absolutePath());
            visibleName = info.fileName();
        }
        auto item = new QTreeWidgetItem(
            m_ui.treeWidget, QStringList() << visibleName << directory);
        item->setData(0, Qt::UserRole, QVariant::fromValue(document));
    }
    m_ui.treeWidget->resizeColumnToContents(0);
    m_ui.treeWidget->selectAll();
    updateSaveButton();

    connect(m_ui.buttonBox->button(QDialogButtonBox::Save), &QPushButton::clicked, this,
        &SaveItemsDialog::collectItemsToSave);
    connect(discardButton, &QPushButton::clicked, this, &SaveItemsDialog::discardAll);
    connect(m_ui.treeWidget, &QTreeWidget::itemSelectionChanged, this,
        &SaveItemsDialog::updateSaveButton);
}

void SaveItemsDialog::setPromptText(const QString &text)
{
    m_ui.msgLabel->setText(text);
}

void SaveItemsDialog::showAlwaysSaveOption(const QString &text)
{
    m_ui.saveBeforeBuildCheckBox->setText(text);
    m_ui.saveBeforeBuildCheckBox->setVisible(true);
}

bool SaveItemsDialog::isAlwaysSaveChecked() const
{
    return m_ui.saveBeforeBuildCheckBox->isChecked();
}

QList<IDocument *> SaveItemsDialog::documentsToSave() const
{
    return m_itemsToSave;
}

void SaveItemsDialog::collectItemsToSave()
{
    m_itemsToSave.clear();
    // In the list's order, not the order of selection.
    for (int i = 0; i < m_ui.treeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_ui.treeWidget->topLevelItem(i);
        if (item->isSelected())
            m_itemsToSave.append(item->data(0, Qt::UserRole).value<IDocument *>());
    }
    accept();
}

void SaveItemsDialog::discardAll()
{
    m_itemsToSave.clear();
    accept();
}

void SaveItemsDialog::updateSaveButton()
{
    const int count = m_ui.treeWidget->topLevelItemCount();
    QPushButton *button = m_ui.buttonBox->button(QDialogButtonBox::Save);
    const int selected = m_ui.treeWidget->selectedItems().count();
    if (count > 1 && selected == count) {
        button->setEnabled(true);
        button->setText(tr("Save All"));
    } else if (selected == 0) {
        button->setEnabled(false);
        button->setText(tr("Save"));
    } else {
        button->setEnabled(true);
        button->setText(count > 1 ? tr("Save Selected") : tr("Save"));
    }
}

} // namespace Internal
} // namespace Core
