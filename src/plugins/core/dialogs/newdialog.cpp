/*
 * Lets the user pick a wizard from a category tree and a template list. Both views show one item
 * model of three levels, group, category and template: the tree through a proxy that hides the
 * third level, the list through a proxy that filters by platform. populateWizards() fills the
 * model and has to run before chooseWizard(), which shows the dialog and returns the choice.
 * Choosing a category translates its index through the shared model into the root of the list, and
 * the current template then drives the description and the OK button.
 */
#include "newdialog.h"

#include "ui_newdialog.h"

#include "../coreconstants.h"
#include "../iwizard.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QItemDelegate>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTextDocument>

#include <algorithm>

namespace {

// The wizard of a template entry, carried in the item's data.
class WizardContainer
{
public:
    // QVariant needs the default constructor. QVariant::value() also returns such an empty
    // container, with a null wizard, when the data is of another type.
    WizardContainer() = default;
    WizardContainer(Core::IWizard *w, int i)
        : wizard(w)
        , wizardOption(i)
    {
    }
    Core::IWizard *wizard = nullptr;
    int wizardOption = 0;
};

// The remembered category lives for the process, never in the settings.
QString &lastCategory()
{
    static QString category;
    return category;
}

// Null for a missing item, and also for groups and categories, whose user data yields an empty
// container.
inline Core::IWizard *wizardOfItem(const QStandardItem *item)
{
    if (!item)
        return nullptr;
    return item->data(Qt::UserRole).value<WizardContainer>().wizard;
}

} // anonymous namespace

// Stands at global scope, outside the anonymous namespace, because the macro specialises a Qt
// template.
Q_DECLARE_METATYPE(WizardContainer)

namespace Core {
namespace Internal {

// The dialog's item model; the proxies rebuild its indexes from row, column and pointer.
class WizardItemModel : public QStandardItemModel
{
public:
    explicit WizardItemModel(QObject *parent)
        : QStandardItemModel(parent)
    {
    }
    QModelIndex makeIndex(int row, int column, void *pointer) const
    {
        // createIndex() is protected in Qt; this wrapper opens it to
        // TwoLevelProxyModel::mapToSource().
        return createIndex(row, column, pointer);
    }
};

// The item model without its third level: the category view shows groups and categories only.
class TwoLevelProxyModel : public QAbstractProxyModel
{
public:
    explicit TwoLevelProxyModel(QObject *parent = nullptr)
        : QAbstractProxyModel(parent)
    {
    }

    QModelIndex index(int row, int column, const QModelIndex &parent) const override
    {
        // The source is asked for the index only to get its internal pointer. Row, column and
        // pointer are equal on both sides, so mapping either way changes just the model an index
        // belongs to.
        const QModelIndex ourModelIndex = sourceModel()->index(row, column, mapToSource(parent));
        return createIndex(row, column, ourModelIndex.internalPointer());
    }

    QModelIndex parent(const QModelIndex &index) const override
    {
        return mapFromSource(mapToSource(index).parent());
    }

    int rowCount(const QModelIndex &index) const override
    {
        // An index with a parent but no grandparent is a category; reporting no rows for it hides
        // its templates.
        if (index.isValid() && index.parent().isValid() && !index.parent().parent().isValid())
            return 0;
        return sourceModel()->rowCount(mapToSource(index));
    }

    int columnCount(const QModelIndex &index) const override
    {
        return sourceModel()->columnCount(mapToSource(index));
    }

    QModelIndex mapFromSource(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return QModelIndex();
        return createIndex(index.row(), index.column(), index.internalPointer());
    }

    QModelIndex mapToSource(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return QModelIndex();
        // The cast needs a WizardItemModel as the source, which is what the NewDialog constructor
        // sets.
        return static_cast<WizardItemModel *>(sourceModel())
            ->makeIndex(index.row(), index.column(), index.internalPointer());
    }
};

// Only the templates available for the chosen platform; groups and categories always stay.
class PlatformFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit PlatformFilterProxyModel(QObject *parent = nullptr)
        : QSortFilterProxyModel(parent)
    {
    }

    void setPlatform(const QString &platform)
    {
        m_platform = platform;
        invalidateFilter();
    }

    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        if (!sourceParent.isValid())
            return true;
        const QModelIndex sourceIndex = sourceModel()->index(sourceRow, 0, sourceParent);
        const QStandardItem *item
            = static_cast<QStandardItemModel *>(sourceModel())->itemFromIndex(sourceIndex);
        if (!item)
            return true;
        const QVariant data = item->data(Qt::UserRole);
        // Categories keep a string and templates a WizardContainer under the same role, so the
        // stored type tells them apart. Rejecting a category would take all its templates out of
        // the list as well.
        if (data.userType() != qMetaTypeId<WizardContainer>())
            return true;
        IWizard *wizard = data.value<WizardContainer>().wizard;
        return !wizard || wizard->isAvailable(m_platform);
    }

private:
    QString m_platform;
};

// Group headers of the category view get a gradient band; every entry is at least 24 high.
class FancyTopLevelDelegate : public QItemDelegate
{
public:
    explicit FancyTopLevelDelegate(QObject *parent = nullptr)
        : QItemDelegate(parent)
    {
    }

    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
        const QString &text) const override
    {
        QStyleOptionViewItem newoption = option;
        // The disabled rows are the groups, which populateWizards() creates without any item
        // flags.
        if (!(option.state & QStyle::State_Enabled)) {
            QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
            gradient.setColorAt(0, option.palette.window().color().lighter(106));
            gradient.setColorAt(1, option.palette.window().color().darker(106));
            painter->fillRect(rect, gradient);
            painter->setPen(option.palette.window().color().darker(130));
            // A row at the very top of the view, where top is 0, gets no line above it.
            if (rect.top())
                painter->drawLine(rect.topRight(), rect.topLeft());
            painter->drawLine(rect.bottomRight(), rect.bottomLeft());

            // The groups are disabled only so they cannot be chosen; their text reads normally.
            newoption.state |= QStyle::State_Enabled;
        }
        QItemDelegate::drawDisplay(painter, newoption, rect, text);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QItemDelegate::sizeHint(option, index);
        // Raises the height only: a hint of 18 becomes 24, one of 30 stays, and the width is kept.
        size = size.expandedTo(QSize(0, 24));
        return size;
    }
};

NewDialog::NewDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::NewDialog)
    , m_okButton(nullptr)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->setupUi(this);

    // The description pane looks like a text area.
    QPalette p = m_ui->frame->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    m_ui->frame->setPalette(p);

    m_okButton = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    m_okButton->setDefault(true);
    m_okButton->setText(tr("&Choose..."));

    m_model = new WizardItemModel(this);
    m_twoLevelProxyModel = new TwoLevelProxyModel(this);
    m_twoLevelProxyModel->setSourceModel(m_model);
    m_filterProxyModel = new PlatformFilterProxyModel(this);
    m_filterProxyModel->setSourceModel(m_model);

    m_ui->templateCategoryView->setModel(m_twoLevelProxyModel);
    m_ui->templateCategoryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Created without a parent, and a view does not take ownership of its delegate, so the
    // destructor deletes it.
    m_delegate = new FancyTopLevelDelegate;
    m_ui->templateCategoryView->setItemDelegate(m_delegate);

    m_ui->templatesView->setIconSize(QSize(22, 22));

    connect(m_ui->templateCategoryView, &QAbstractItemView::clicked, this,
        &NewDialog::currentCategoryChanged);
    connect(m_ui->templatesView, &QAbstractItemView::clicked, this, &NewDialog::currentItemChanged);
    // This selection model exists only since the setModel() call above. The templates view has no
    // model yet, so currentCategoryChanged() makes the matching connection for it.
    connect(m_ui->templateCategoryView->selectionModel(), &QItemSelectionModel::currentChanged,
        this, &NewDialog::currentCategoryChanged);
    connect(
        m_ui->templatesView, &QAbstractItemView::doubleClicked, this, &NewDialog::okButtonClicked);
    connect(m_okButton, &QAbstractButton::clicked, this, &NewDialog::okButtonClicked);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->comboBox, &QComboBox::currentTextChanged, this, &NewDialog::setSelectedPlatform);
}

// Stable, by category and then by id, case-sensitively.
static bool wizardLessThan(const IWizard *w1, const IWizard *w2)
{
    if (const int cc = w1->category().compare(w2->category()))
        return cc < 0;
    return w1->id().compare(w2->id()) < 0;
}

void NewDialog::populateWizards(const QList<IWizard *> &wizards)
{
    QList<IWizard *> sortedWizards = wizards;
    // addWizardItem() creates categories in the order it meets them, so this sort also orders the
    // categories within each group.
    std::stable_sort(sortedWizards.begin(), sortedWizards.end(), wizardLessThan);

    // Clearing the model deletes the category items.
    m_model->clear();
    m_categoryItems.clear();
    QStandardItem *projectKindItem = new QStandardItem(tr("Projects"));
    projectKindItem->setData(IWizard::ProjectWizard, Qt::UserRole);
    projectKindItem->setFlags(Qt::NoItemFlags);
    QStandardItem *filesClassesKindItem = new QStandardItem(tr("Files and Classes"));
    filesClassesKindItem->setData(IWizard::FileWizard, Qt::UserRole);
    filesClassesKindItem->setFlags(Qt::NoItemFlags);
    m_model->invisibleRootItem()->appendRow(projectKindItem);
    m_model->invisibleRootItem()->appendRow(filesClassesKindItem);

    if (m_dummyIcon.isNull())
        m_dummyIcon = QIcon(QLatin1String(Constants::ICON_NEWFILE));

    const QStringList availablePlatforms = IWizard::allAvailablePlatforms();
    // Clearing and refilling the box can emit currentTextChanged and so run setSelectedPlatform()
    // already here, while the model holds just the two empty groups.
    m_ui->comboBox->clear();
    if (availablePlatforms.isEmpty()) {
        m_ui->comboBox->addItem(tr("All Templates"), QString());
        m_ui->comboBox->setEnabled(false);
    } else if (availablePlatforms.size() == 1) {
        const QString platform = availablePlatforms.front();
        m_ui->comboBox->addItem(
            tr("%1 Templates").arg(IWizard::displayNameForPlatform(platform)), platform);
        m_ui->comboBox->setEnabled(false);
    } else {
        m_ui->comboBox->addItem(tr("All Templates"), QString());
        for (const QString &platform : availablePlatforms) {
            m_ui->comboBox->addItem(
                tr("%1 Templates").arg(IWizard::displayNameForPlatform(platform)), platform);
        }
        m_ui->comboBox->setEnabled(true);
    }

    // The first entry added to an empty combo box becomes current, so this is the platform if
    // there is exactly one, and otherwise the empty string behind All Templates. Wizards skipped
    // below do not enter the model; a later platform change only filters those that did.
    const QString platform = selectedPlatform();
    for (IWizard *wizard : qAsConst(sortedWizards)) {
        if (!wizard->isAvailable(platform))
            continue;
        if (wizard->kind() == IWizard::ProjectWizard)
            addWizardItem(projectKindItem, wizard);
        else
            addWizardItem(filesClassesKindItem, wizard);
    }
    // Has to follow the loop, which may still fill the group. Row 0 is Projects because it was
    // appended first, and removing the row deletes its item.
    if (projectKindItem->columnCount() == 0 || projectKindItem->rowCount() == 0)
        m_model->removeRow(0);
}

IWizard *NewDialog::chooseWizard()
{
    QModelIndex idx;
    if (!lastCategory().isEmpty()) {
        for (QStandardItem *item : qAsConst(m_categoryItems)) {
            // The loop runs on after a match, so if both groups have a category of this name, the
            // one added last is chosen.
            if (item->data(Qt::UserRole) == lastCategory())
                idx = m_twoLevelProxyModel->mapFromSource(m_model->indexFromItem(item));
        }
    }
    if (!idx.isValid()) {
        // The first category of the first group serves when nothing is remembered or the
        // remembered category has no item now.
        idx = m_twoLevelProxyModel->index(0, 0, m_twoLevelProxyModel->index(0, 0, QModelIndex()));
    }
    // When this changes the current index, currentCategoryChanged() runs at once and gives the
    // templates view its model, root and first template. The model() call below builds on that.
    m_ui->templateCategoryView->setCurrentIndex(idx);

    // Ensure that the category is shown before the templates and their description.
    m_ui->templateCategoryView->setFocus(Qt::NoFocusReason);
    m_ui->templateCategoryView->expandAll();

    const QAbstractItemModel *templates = m_ui->templatesView->model();
    // Called directly because currentCategoryChanged(), on its first run, connects this slot only
    // after it has set the current template.
    currentItemChanged(
        templates ? templates->index(0, 0, m_ui->templatesView->rootIndex()) : QModelIndex());

    updateOkButton();

    const int retVal = exec();

    // Read before the result is tested, so the category is remembered after a cancelled dialog
    // too.
    const QModelIndex current = m_ui->templateCategoryView->currentIndex();
    if (current.isValid()) {
        const QStandardItem *currentItem
            = m_model->itemFromIndex(m_twoLevelProxyModel->mapToSource(current));
        if (currentItem)
            lastCategory() = currentItem->data(Qt::UserRole).toString();
    }

    if (retVal != Accepted)
        return nullptr;
    return wizardOfCurrentItem();
}

IWizard *NewDialog::wizardOfCurrentItem() const
{
    // The view's index belongs to the filter proxy, while itemFromIndex() needs one of m_model.
    const QModelIndex index = m_filterProxyModel->mapToSource(m_ui->templatesView->currentIndex());
    return wizardOfItem(m_model->itemFromIndex(index));
}

void NewDialog::addWizardItem(QStandardItem *topLevelCategoryItem, IWizard *wizard)
{
    const QString categoryName = wizard->category();
    QStandardItem *categoryItem = nullptr;
    for (int i = 0; i < topLevelCategoryItem->rowCount(); ++i) {
        // Compares the category name, not the displayed text. For wizards of categories A, A, B in
        // one group, the first creates an item, the second finds it, and the third creates
        // another.
        if (topLevelCategoryItem->child(i, 0)->data(Qt::UserRole) == categoryName)
            categoryItem = topLevelCategoryItem->child(i, 0);
    }
    if (!categoryItem) {
        categoryItem = new QStandardItem();
        topLevelCategoryItem->appendRow(categoryItem);
        m_categoryItems.append(categoryItem);
        categoryItem->setText(QLatin1String("  ") + wizard->displayCategory());
        // The search above, chooseWizard() and the type check in the platform filter all read this
        // value, so it has to stay a plain string.
        categoryItem->setData(wizard->category(), Qt::UserRole);
        categoryItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    auto wizardItem = new QStandardItem(wizard->displayName());
    const QIcon wizardIcon = wizard->icon().isNull() ? m_dummyIcon : wizard->icon();
    wizardItem->setIcon(wizardIcon);
    wizardItem->setData(QVariant::fromValue(WizardContainer(wizard, 0)), Qt::UserRole);
    wizardItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    categoryItem->appendRow(wizardItem);
}

void NewDialog::currentCategoryChanged(const QModelIndex &index)
{
    // Groups have no parent, nor has an invalid index; both leave the shown templates as they are.
    if (!index.parent().isValid())
        return;
    m_ui->templatesView->setModel(m_filterProxyModel);
    // The index comes from the two-level proxy but the list uses the filter proxy, so it goes
    // through the source model they share. As root index it limits the list to the templates of
    // this category.
    const QModelIndex sourceIndex = m_twoLevelProxyModel->mapToSource(index);
    const QModelIndex filterIndex = m_filterProxyModel->mapFromSource(sourceIndex);
    m_ui->templatesView->setRootIndex(filterIndex);
    // If the filter leaves no template in the category, this index is invalid and no template is
    // current. The connection below is unique, so repeated category changes do not make the slot
    // run several times per signal.
    m_ui->templatesView->setCurrentIndex(m_filterProxyModel->index(0, 0, filterIndex));
    // setModel() made a new selection model.
    connect(m_ui->templatesView->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &NewDialog::currentItemChanged, Qt::UniqueConnection);
}

void NewDialog::currentItemChanged(const QModelIndex &index)
{
    // An invalid index maps to an invalid one and finds no item, so it ends in the branch that
    // empties the description.
    const QModelIndex sourceIndex = m_filterProxyModel->mapToSource(index);
    IWizard *wizard = wizardOfItem(m_model->itemFromIndex(sourceIndex));
    if (!wizard) {
        m_ui->templateDescription->setText(QString());
        updateOkButton();
        return;
    }

    QString description = wizard->description();
    // setHtml() would swallow the newlines of plain text, so they become HTML line breaks; text
    // that already looks rich is left alone.
    if (!Qt::mightBeRichText(description))
        description.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // Opens the bold label that both branches below close.
    description += QLatin1String("<br><br><b>");
    if (wizard->flags().testFlag(IWizard::PlatformIndependent)) {
        description += tr("Platform independent") + QLatin1String("</b>");
    } else {
        QStringList displayNamesForSupportedPlatforms;
        for (const QString &platform : wizard->supportedPlatforms())
            displayNamesForSupportedPlatforms << IWizard::displayNameForPlatform(platform);
        description += tr("Supported Platforms") + QLatin1String("</b>: <tt>")
            + displayNamesForSupportedPlatforms.join(QLatin1Char(' ')) + QLatin1String("</tt>");
    }
    m_ui->templateDescription->setHtml(description);

    if (!wizard->descriptionImage().isEmpty()) {
        // Shown again explicitly, because an earlier wizard without an image may have hidden the
        // label.
        m_ui->imageLabel->setVisible(true);
        m_ui->imageLabel->setPixmap(QPixmap(wizard->descriptionImage()));
    } else {
        m_ui->imageLabel->setVisible(false);
    }
    updateOkButton();
}

void NewDialog::okButtonClicked()
{
    // A double-click gets here without passing through the OK button and its enabled state, so the
    // current template is checked again.
    if (m_ui->templatesView->currentIndex().isValid())
        accept();
}

void NewDialog::updateOkButton()
{
    // Goes by the current template of the view, not by the index a calling slot was given.
    m_okButton->setEnabled(wizardOfCurrentItem() != nullptr);
}

void NewDialog::setSelectedPlatform(const QString &)
{
    // The text sent by the signal is only the label; the platform itself is read from the item
    // data.
    m_filterProxyModel->setPlatform(selectedPlatform());
}

QString NewDialog::selectedPlatform() const
{
    const int index = m_ui->comboBox->currentIndex();
    // The box has no current entry while it is empty, for instance during the refill in
    // populateWizards().
    if (index < 0)
        return QString();
    return m_ui->comboBox->itemData(index).toString();
}

NewDialog::~NewDialog()
{
    // Frees only the struct of pointers: the widgets, the model and both proxies are children of
    // the dialog and go with it.
    delete m_ui;
    delete m_delegate;
}

} // namespace Internal
} // namespace Core
