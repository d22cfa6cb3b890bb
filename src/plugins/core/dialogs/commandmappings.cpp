/*
 * Builds the mapping page and drives its filter and target editor. createPage() connects the
 * buttons, lets the subclass fill the tree through initialize(), and only then connects the
 * signals that filling could set off. m_page holds the pointers to the page's widgets and exists
 * from createPage() to finish(); outside that span the accessors return null or an empty text and
 * the title setters do nothing.
 */
#include "commandmappings.h"

#include "ui_commandmappings.h"

#include <utils/fancylineedit.h>
#include <utils/filterlineedit.h>
#include <utils/treewidgetcolumnstretcher.h>

#include <QHeaderView>
#include <QTreeWidgetItem>

namespace Core {

CommandMappings::CommandMappings(QObject *parent)
    : IOptionsPage(parent)
{
}

CommandMappings::~CommandMappings()
{
    delete m_page;
}

QWidget *CommandMappings::createPage(QWidget *parent)
{
    // A second call without finish() in between replaces the old pointers; on a first call this
    // deletes null, which does nothing.
    delete m_page;
    m_page = new Internal::Ui::CommandMappings;
    auto *w = new QWidget(parent);
    m_page->setupUi(w);

    m_page->targetEdit->setAutoHideButton(Utils::FancyLineEdit::Right, true);
    m_page->targetEdit->installEventFilter(this);

    // The target editor's slots belong to subclasses; connect only those that exist, so a page
    // without them gets no warning about missing slots.
    const QMetaObject *mo = metaObject();
    // metaObject() is virtual, so slots declared by a subclass are found here. The string must
    // match the normalised signature exactly.
    if (mo->indexOfSlot("removeTargetIdentifier()") != -1) {
        connect(m_page->targetEdit, SIGNAL(buttonClicked(Utils::FancyLineEdit::Side)), this,
            SLOT(removeTargetIdentifier()));
    }
    if (mo->indexOfSlot("resetTargetIdentifier()") != -1)
        connect(m_page->resetButton, SIGNAL(clicked()), this, SLOT(resetTargetIdentifier()));
    connect(m_page->exportButton, &QPushButton::clicked, this, &CommandMappings::exportAction);
    connect(m_page->importButton, &QPushButton::clicked, this, &CommandMappings::importAction);
    connect(m_page->defaultButton, &QPushButton::clicked, this, &CommandMappings::defaultAction);

    initialize();

    m_page->commandList->sortByColumn(0, Qt::AscendingOrder);

    connect(m_page->filterEdit, &QLineEdit::textChanged, this, &CommandMappings::filterChanged);
    connect(m_page->commandList, &QTreeWidget::currentItemChanged, this,
        &CommandMappings::commandChanged);
    if (mo->indexOfSlot("targetIdentifierChanged()") != -1) {
        connect(m_page->targetEdit, SIGNAL(textChanged(QString)), this,
            SLOT(targetIdentifierChanged()));
    }

    new Utils::TreeWidgetColumnStretcher(m_page->commandList, 1);

    // The qualified call runs this class's version even when a subclass overrides it, and starts
    // the page with the target editor empty and disabled.
    CommandMappings::commandChanged(nullptr);

    return w;
}

void CommandMappings::finish()
{
    // Deletes only the struct of pointers. The widgets belong to the page widget and may still
    // emit signals afterwards, so the slots check m_page.
    delete m_page;
    m_page = nullptr;
}

void CommandMappings::setImportExportEnabled(bool enabled)
{
    if (!m_page)
        return;
    m_page->importButton->setVisible(enabled);
    m_page->exportButton->setVisible(enabled);
}

QTreeWidget *CommandMappings::commandList() const
{
    return m_page ? m_page->commandList : nullptr;
}

QLineEdit *CommandMappings::targetEdit() const
{
    return m_page ? m_page->targetEdit : nullptr;
}

void CommandMappings::setPageTitle(const QString &s)
{
    if (m_page)
        m_page->groupBox->setTitle(s);
}

void CommandMappings::setTargetLabelText(const QString &s)
{
    if (m_page)
        m_page->targetEditLabel->setText(s);
}

void CommandMappings::setTargetEditTitle(const QString &s)
{
    if (m_page)
        m_page->targetEditGroup->setTitle(s);
}

void CommandMappings::setTargetHeader(const QString &s)
{
    if (m_page)
        m_page->commandList->setHeaderLabels(QStringList() << tr("Command") << tr("Label") << s);
}

void CommandMappings::commandChanged(QTreeWidgetItem *current)
{
    if (!m_page)
        return;
    // A row without data under Qt::UserRole in column 0 counts as no command. For a command only
    // the group is enabled; setting the text is left to an override.
    if (!current || !current->data(0, Qt::UserRole).isValid()) {
        m_page->targetEdit->setText(QString());
        m_page->targetEditGroup->setEnabled(false);
        return;
    }
    m_page->targetEditGroup->setEnabled(true);
}

void CommandMappings::filterChanged(const QString &f)
{
    if (!m_page)
        return;
    for (int i = 0; i < m_page->commandList->topLevelItemCount(); ++i)
        filter(f, m_page->commandList->topLevelItem(i));
}

// With the filter "cop", a section "Edit" does not match itself but is shown because its child
// "Copy" matches, while its child "Paste" is hidden. With "edit" the section matches and both
// children are shown.
bool CommandMappings::filter(const QString &filterString, QTreeWidgetItem *item)
{
    bool visible = filterString.isEmpty();
    const int columnCount = item->columnCount();
    for (int i = 0; !visible && i < columnCount; ++i)
        visible = item->text(i).contains(filterString, Qt::CaseInsensitive);

    const int childCount = item->childCount();
    if (childCount > 0) {
        // A matching section shows all its commands.
        const QString leafFilterString = visible ? QString() : filterString;
        // The loop does not stop at the first visible child, since the hidden state of each child
        // has to be set.
        for (int i = 0; i < childCount; ++i) {
            if (!filter(leafFilterString, item->child(i)))
                visible = true;
        }
    }

    if (item->treeWidget())
        item->setHidden(!visible);
    return !visible;
}

// Columns 1 and 2 take over the font of column 0. Italic marks all three columns, bold only column
// 2; passing false removes both.
void CommandMappings::setModified(QTreeWidgetItem *item, bool modified)
{
    QFont f = item->font(0);
    f.setItalic(modified);
    item->setFont(0, f);
    item->setFont(1, f);
    f.setBold(modified);
    item->setFont(2, f);
}

QString CommandMappings::filterText() const
{
    return m_page ? m_page->filterEdit->text() : QString();
}

} // namespace Core
