#include "saveitemsdialog.h"

#include "../fileiconprovider.h"
#include "../idocument.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(Core::IDocument *)

namespace Core {
namespace Internal {

SaveItemsDialog::SaveItemsDialog(QWidget *parent, QList<IDocument *> items)
    : QDialog(parent)
{
    qRegisterMetaType<Core::IDocument *>("Core::IDocument*");

    setObjectName(QLatin1String("Core__Internal__SaveItemsDialog"));
    resize(457, 200);
    setWindowTitle(tr("Save Changes"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto layout = new QVBoxLayout(this);
    layout->setObjectName(QLatin1String("vboxLayout"));

    m_msgLabel = new QLabel(tr("The following files have unsaved changes:"), this);
    m_msgLabel->setObjectName(QLatin1String("msgLabel"));
    layout->addWidget(m_msgLabel);

    m_treeWidget = new QTreeWidget(this);
    m_treeWidget->setObjectName(QLatin1String("treeWidget"));
    m_treeWidget->setColumnCount(2);
    m_treeWidget->setHeaderLabels({QLatin1String("1"), QLatin1String("2")});
    m_treeWidget->header()->setVisible(false);
    m_treeWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeWidget->setTextElideMode(Qt::ElideLeft);
    m_treeWidget->setIndentation(0);
    m_treeWidget->setRootIsDecorated(false);
    m_treeWidget->setUniformRowHeights(true);
    layout->addWidget(m_treeWidget);

    m_saveBeforeBuildCheckBox =
        new QCheckBox(tr("Automatically save all files before building"), this);
    m_saveBeforeBuildCheckBox->setObjectName(QLatin1String("saveBeforeBuildCheckBox"));
    layout->addWidget(m_saveBeforeBuildCheckBox);

    m_buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    m_buttonBox->setObjectName(QLatin1String("buttonBox"));
    m_buttonBox->setStandardButtons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QPushButton *discardButton =
        m_buttonBox->addButton(tr("Do not Save"), QDialogButtonBox::DestructiveRole);
    QPushButton *saveButton = m_buttonBox->button(QDialogButtonBox::Save);
    saveButton->setDefault(true);
    m_treeWidget->setFocus();
    m_saveBeforeBuildCheckBox->setVisible(false);

    for (IDocument *document : qAsConst(items)) {
        QString visibleName;
        QString directory;
        const QString fileName = document->fileName();
        auto item = new QTreeWidgetItem(m_treeWidget);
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

    m_treeWidget->resizeColumnToContents(0);
    m_treeWidget->selectAll();
    adjustButtonWidths();
    updateSaveButton();

    connect(saveButton, &QAbstractButton::clicked, this, &SaveItemsDialog::collectItemsToSave);
    connect(discardButton, &QAbstractButton::clicked, this, &SaveItemsDialog::discardAll);
    connect(m_treeWidget, &QTreeWidget::itemSelectionChanged, this,
            &SaveItemsDialog::updateSaveButton);
}

void SaveItemsDialog::setPromptText(const QString &prompt)
{
    m_msgLabel->setText(prompt);
}

void SaveItemsDialog::showAlwaysSaveOption(const QString &text)
{
    m_saveBeforeBuildCheckBox->setText(text);
    m_saveBeforeBuildCheckBox->setVisible(true);
}

bool SaveItemsDialog::isAlwaysSaveChecked() const
{
    return m_saveBeforeBuildCheckBox->isChecked();
}

QList<IDocument *> SaveItemsDialog::documentsToSave() const
{
    return m_itemsToSave;
}

void SaveItemsDialog::collectItemsToSave()
{
    m_itemsToSave.clear();
    const QList<QTreeWidgetItem *> selected = m_treeWidget->selectedItems();
    for (QTreeWidgetItem *item : selected)
        m_itemsToSave.append(item->data(0, Qt::UserRole).value<IDocument *>());
    accept();
}

void SaveItemsDialog::discardAll()
{
    m_treeWidget->clearSelection();
    collectItemsToSave();
}

void SaveItemsDialog::updateSaveButton()
{
    const int count = m_treeWidget->topLevelItemCount();
    QPushButton *button = m_buttonBox->button(QDialogButtonBox::Save);
    const int selected = m_treeWidget->selectedItems().count();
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

void SaveItemsDialog::adjustButtonWidths()
{
    QStringList possibleTexts{tr("Save"), tr("Save All")};
    if (m_treeWidget->topLevelItemCount() > 1)
        possibleTexts.append(tr("Save Selected"));
    QPushButton *button = m_buttonBox->button(QDialogButtonBox::Save);
    int maxTextWidth = 0;
    for (const QString &text : qAsConst(possibleTexts)) {
        button->setText(text);
        maxTextWidth = qMax(maxTextWidth, button->sizeHint().width());
    }
    button->setMinimumWidth(maxTextWidth);
}

} // namespace Internal
} // namespace Core
