/*
 * Shows files as a flat list of checkable rows and answers questions about those rows by file
 * name. setFileList() stores the full name under fileNameRole and displays only the part below the
 * common folder; the other methods find a row through the stored name. The model holds the whole
 * state, namely the check mark and the enabled flag.
 */
#include "promptoverwritedialog.h"

#include <utils/stringutils.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

// Holds the name exactly as passed in, since the row's text is shortened and uses native
// separators.
const int fileNameRole = Qt::UserRole + 1;

PromptOverwriteDialog::PromptOverwriteDialog(QWidget *parent)
    : QDialog(parent)
    , m_label(new QLabel)
    , m_view(new QTreeView)
    , m_model(new QStandardItemModel(0, 1, this))
{
    setWindowTitle(tr("Overwrite Existing Files"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setHeaderHidden(true);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setModel(m_model);
    layout->addWidget(m_view);
    auto buttonBox
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttonBox);
}

void PromptOverwriteDialog::setFileList(const QStringList &files)
{
    // With a common folder /home/a, cut is 7 + 1 = 8 and /home/a/sub/x.txt is shown as sub/x.txt;
    // with / it is 1 and /etc/hosts becomes etc/hosts. Without a common folder the full path
    // stays.
    const QString commonFolder = QDir::toNativeSeparators(Utils::commonPath(files));
    // A root folder already ends with its separator.
    const int cut = commonFolder.isEmpty()
        ? 0
        : commonFolder.size() + (commonFolder.endsWith(QDir::separator()) ? 0 : 1);
    for (const QString &file : files) {
        auto item = new QStandardItem(QDir::toNativeSeparators(file).mid(cut));
        item->setData(file, fileNameRole);
        // setFlags() replaces the whole flag set, so it has to precede setCheckable(), which adds
        // the user-checkable flag.
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
        m_model->appendRow(item);
    }
    m_label->setText(tr("The following files already exist in the folder\n%1.\n"
                        "Would you like to overwrite them?")
                         .arg(commonFolder));
}

// Linear search by exact comparison: null for an unknown name, and the first row for a name listed
// twice.
QStandardItem *PromptOverwriteDialog::itemForFile(const QString &fileName) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem *item = m_model->item(row, 0);
        if (item->data(fileNameRole).toString() == fileName)
            return item;
    }
    return nullptr;
}

void PromptOverwriteDialog::enableFile(const QString &fileName, bool enabled)
{
    if (QStandardItem *item = itemForFile(fileName))
        item->setEnabled(enabled);
}

// False for an unknown name as well as for a disabled row.
bool PromptOverwriteDialog::fileIsEnabled(const QString &fileName) const
{
    const QStandardItem *item = itemForFile(fileName);
    return item && (item->flags() & Qt::ItemIsEnabled);
}

void PromptOverwriteDialog::checkFile(const QString &fileName, bool checked)
{
    if (QStandardItem *item = itemForFile(fileName))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool PromptOverwriteDialog::fileIsChecked(const QString &fileName) const
{
    const QStandardItem *item = itemForFile(fileName);
    return item && item->checkState() == Qt::Checked;
}

// Disabled rows are included when their check state matches; the names come back in list order.
QStringList PromptOverwriteDialog::filesWithState(Qt::CheckState state) const
{
    QStringList result;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QStandardItem *item = m_model->item(row, 0);
        if (item->checkState() == state)
            result.append(item->data(fileNameRole).toString());
    }
    return result;
}

} // namespace Internal
} // namespace Core
