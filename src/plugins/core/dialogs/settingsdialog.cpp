/*
 * Drives the options dialog: pages from the plugin pool are grouped into categories in a
 * filterable list, and a category gets its tab widget on first use. sharedInstance() creates or
 * reuses the dialog and selects a page; execOrWait() then runs it, or waits in a nested event loop
 * if it is already running. Showing a page records it in m_visitedPages, and only recorded pages
 * are applied. accept() and reject() disconnect the tabs, call finish() on the pages and go
 * through done(), which stores the last position and releases waiting callers.
 */
#include "settingsdialog.h"

#include "../icore.h"
#include "ioptionspage.h"

#include <modulix/pluginmanager.h>
#include <utils/filterlineedit.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>

#include <algorithm>

static const char categoryKeyC[] = "General/LastPreferenceCategory";
static const char pageKeyC[] = "General/LastPreferencePage";
static const int categoryIconSize = 24;

namespace Core {
namespace Internal {

// Ordered by category id, then page id, comparing UTF-16 code units: the ids carry a sort key
// ("A.Core", "B.Keyboard") so that plugins choose where their pages go.
static bool pageLessThan(const IOptionsPage *p1, const IOptionsPage *p2)
{
    if (p1->category() != p2->category())
        return p1->category() < p2->category();
    return p1->id() < p2->id();
}

// Stable, so pages with equal category and page ids keep the order in which they were collected.
static void sortPages(QList<IOptionsPage *> *pages)
{
    std::stable_sort(pages->begin(), pages->end(), pageLessThan);
}

// One row of the category list together with the tab widget built for it. The pages and providers
// are only referenced; the category object itself is owned by CategoryModel.
class OptionsCategory
{
public:
    QString id;
    QString displayName;
    QIcon icon;
    QList<IOptionsPage *> pages;
    QList<IOptionsPageProvider *> providers;
    // Position in the stacked layout, which follows the order of building and not the list row: if
    // row 3 is opened first, it gets index 0. It stays -1 until the tab widget exists.
    int index = -1;
    QTabWidget *tabWidget = nullptr;
};

class CategoryModel : public QAbstractListModel
{
public:
    explicit CategoryModel(QObject *parent);
    ~CategoryModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setPages(
        const QList<IOptionsPage *> &pages, const QList<IOptionsPageProvider *> &providers);
    const QList<OptionsCategory *> &categories() const { return m_categories; }

private:
    template <typename PageOrProvider> OptionsCategory *categoryFor(const PageOrProvider *item);
    OptionsCategory *findCategoryById(const QString &id);

    QList<OptionsCategory *> m_categories;
    QIcon m_emptyIcon;
};

CategoryModel::CategoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // A blank icon of the regular size for categories without one, so that their names line up
    // with the others.
    QPixmap empty(categoryIconSize, categoryIconSize);
    empty.fill(Qt::transparent);
    m_emptyIcon = QIcon(empty);
}

CategoryModel::~CategoryModel()
{
    qDeleteAll(m_categories);
}

int CategoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_categories.size();
}

QVariant CategoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_categories.size())
        return QVariant();
    const OptionsCategory *category = m_categories.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return category->displayName;
    case Qt::DecorationRole:
        return category->icon.isNull() ? m_emptyIcon : category->icon;
    }
    return QVariant();
}

// Categories appear in the order of their first page, so the pages have to come sorted; a category
// known only from a provider is added after them. Pointers taken from categories() earlier dangle
// after this call, because the old objects are deleted.
void CategoryModel::setPages(
    const QList<IOptionsPage *> &pages, const QList<IOptionsPageProvider *> &providers)
{
    beginResetModel();

    qDeleteAll(m_categories);
    m_categories.clear();

    for (IOptionsPage *page : pages)
        categoryFor(page)->pages.append(page);
    for (IOptionsPageProvider *provider : providers)
        categoryFor(provider)->providers.append(provider);

    endResetModel();
}

// The category of a page or provider, appended when it is new. The first non-empty display
// name and the first non-null icon win.
template <typename PageOrProvider>
OptionsCategory *CategoryModel::categoryFor(const PageOrProvider *item)
{
    OptionsCategory *category = findCategoryById(item->category());
    if (!category) {
        category = new OptionsCategory;
        category->id = item->category();
        m_categories.append(category);
    }
    if (category->displayName.isEmpty())
        category->displayName = item->displayCategory();
    if (category->icon.isNull())
        category->icon = item->categoryIcon();
    return category;
}

OptionsCategory *CategoryModel::findCategoryById(const QString &id)
{
    for (OptionsCategory *category : qAsConst(m_categories)) {
        if (category->id == id)
            return category;
    }
    return nullptr;
}

// Accepts a category when its name matches, or when one of its pages does.
class CategoryFilterModel : public QSortFilterProxyModel
{
public:
    explicit CategoryFilterModel(QObject *parent)
        : QSortFilterProxyModel(parent)
    {
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

bool CategoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return true;

    const QString pattern = filterRegExp().pattern();
    // The cast relies on the source model being a CategoryModel, so no other proxy may be put in
    // between.
    const auto *model = static_cast<const CategoryModel *>(sourceModel());
    const OptionsCategory *category = model->categories().at(sourceRow);
    // Pages of a provider count only once ensureCategoryWidget() has added them to the category.
    for (const IOptionsPage *page : category->pages) {
        if (page->displayCategory().contains(pattern, Qt::CaseInsensitive)
            || page->displayName().contains(pattern, Qt::CaseInsensitive)
            || page->matches(pattern)) {
            return true;
        }
    }
    return false;
}

class CategoryListViewDelegate : public QStyledItemDelegate
{
public:
    explicit CategoryListViewDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), 32));
        return size;
    }
};

// The category list, as wide as its widest entry.
class CategoryListView : public QListView
{
public:
    explicit CategoryListView(QWidget *parent = nullptr)
        : QListView(parent)
    {
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
        setItemDelegate(new CategoryListViewDelegate(this));
    }

    QSize sizeHint() const override
    {
        // With a widest entry of 180, a frame of 1 and a scroll bar of 15 this gives 180 + 2 + 5 =
        // 187, or 202 while the scroll bar is visible.
        int width = sizeHintForColumn(0) + frameWidth() * 2 + 5;
        if (verticalScrollBar()->isVisible())
            width += verticalScrollBar()->width();
        return QSize(width, 100);
    }
};

// A QPointer, so it turns null by itself if the parent deletes the dialog; execOrWait() also
// clears it after a run.
QPointer<SettingsDialog> SettingsDialog::m_instance;

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
{
    for (IOptionsPage *page : Modulix::PluginManager::getObjects<IOptionsPage>())
        m_pages.append(page);
    sortPages(&m_pages);

    m_proxyModel = new CategoryFilterModel(this);
    m_model = new CategoryModel(this);
    m_stackedLayout = new QStackedLayout;
    m_filterLineEdit = new Utils::FilterLineEdit;
    m_categoryList = new CategoryListView;
    m_headerLabel = new QLabel;

    buildLayout();

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Options"));

    const QList<IOptionsPageProvider *> providers
        = Modulix::PluginManager::getObjects<IOptionsPageProvider>();

    m_model->setPages(m_pages, providers);

    m_proxyModel->setSourceModel(m_model);
    m_proxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_categoryList->setIconSize(QSize(categoryIconSize, categoryIconSize));
    m_categoryList->setModel(m_proxyModel);
    m_categoryList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_categoryList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    // setModel() gives the view a new selection model, so this connection has to be made after it.
    connect(m_categoryList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &SettingsDialog::currentChanged);

    // Every page must exist before the list is filtered by what the pages match, and the tabs
    // follow the filtered list: connections run in the order they were made.
    connect(m_filterLineEdit, &Utils::FilterLineEdit::filterChanged, this,
        &SettingsDialog::ensureAllCategoryWidgets);
    connect(m_filterLineEdit, &Utils::FilterLineEdit::filterChanged, m_proxyModel,
        &QSortFilterProxyModel::setFilterFixedString);
    connect(m_filterLineEdit, &Utils::FilterLineEdit::filterChanged, this, &SettingsDialog::filter);

    m_categoryList->setFocus(Qt::OtherFocusReason);
}

// Provider pages belong to their provider, which may hand the same ones to the next dialog.
SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::buildLayout()
{
    QFont headerLabelFont = m_headerLabel->font();
    headerLabelFont.setBold(true);
    // pointSize() is -1 for a font sized in pixels, which then keeps its size; 9 points become 11.
    if (headerLabelFont.pointSize() > 0)
        headerLabelFont.setPointSize(headerLabelFont.pointSize() + 2);
    m_headerLabel->setFont(headerLabelFont);

    auto *headerHLayout = new QHBoxLayout;
    const int leftMargin = QApplication::style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    headerHLayout->addSpacerItem(
        new QSpacerItem(leftMargin, 0, QSizePolicy::Fixed, QSizePolicy::Ignored));
    headerHLayout->addWidget(m_headerLabel);

    m_stackedLayout->setContentsMargins(0, 0, 0, 0);

    auto *buttonBox = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel);
    buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttonBox->button(QDialogButtonBox::Apply), &QAbstractButton::clicked, this,
        &SettingsDialog::apply);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);

    auto *mainGridLayout = new QGridLayout;
    mainGridLayout->addWidget(m_filterLineEdit, 0, 0, 1, 1);
    mainGridLayout->addLayout(headerHLayout, 0, 1, 1, 1);
    mainGridLayout->addWidget(m_categoryList, 1, 0, 1, 1);
    mainGridLayout->addLayout(m_stackedLayout, 1, 1, 1, 1);
    mainGridLayout->addWidget(buttonBox, 2, 0, 1, 2);
    mainGridLayout->setColumnStretch(1, 4);
    setLayout(mainGridLayout);
    setMinimumSize(1000, 550);
}

SettingsDialog *SettingsDialog::sharedInstance(
    QWidget *parent, const QString &categoryId, const QString &pageId)
{
    if (!m_instance)
        m_instance = new SettingsDialog(parent);
    m_instance->showPage(categoryId, pageId);
    return m_instance;
}

void SettingsDialog::showPage(const QString &categoryId, const QString &pageId)
{
    QString initialCategory = categoryId;
    QString initialPage = pageId;
    // The stored position is used only when neither id is given; done() wrote it at the end of an
    // earlier run.
    if (initialCategory.isEmpty() && initialPage.isEmpty()) {
        if (QSettings *settings = ICore::settings()) {
            initialCategory = settings->value(QLatin1String(categoryKeyC)).toString();
            initialPage = settings->value(QLatin1String(pageKeyC)).toString();
        }
    }

    const QList<OptionsCategory *> &categories = m_model->categories();
    int categoryIndex = -1;
    for (int i = 0; i < categories.size(); ++i) {
        if (categories.at(i)->id == initialCategory) {
            categoryIndex = i;
            break;
        }
    }
    // An unknown category leaves the current selection as it is.
    if (categoryIndex == -1)
        return;

    OptionsCategory *category = categories.at(categoryIndex);
    // Provider pages join the category and are sorted in only when its tabs are built; look the
    // page up after that, or a provider page that sorts first would shift the position.
    ensureCategoryWidget(category);
    int pageIndex = -1;
    for (int j = 0; j < category->pages.size(); ++j) {
        if (category->pages.at(j)->id() == initialPage)
            pageIndex = j;
    }

    // The list row is set before the tab: currentTabChanged() finds the category through the
    // list's current row and would otherwise record a page of another category, or none.
    m_categoryList->setCurrentIndex(m_proxyModel->mapFromSource(m_model->index(categoryIndex)));
    if (pageIndex != -1)
        category->tabWidget->setCurrentIndex(pageIndex);
}

QSize SettingsDialog::sizeHint() const
{
    return minimumSize();
}

// The index belongs to the proxy model, while categories() is indexed by source rows: with rows 0
// and 1 filtered out, proxy row 0 maps to source row 2. It is invalid when no row is current, and
// then the category shown last stays in view.
void SettingsDialog::currentChanged(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    showCategory(m_proxyModel->mapToSource(current).row());
}

void SettingsDialog::showCategory(int index)
{
    OptionsCategory *category = m_model->categories().at(index);
    ensureCategoryWidget(category);
    m_currentCategory = category->id;
    const int currentTabIndex = category->tabWidget->currentIndex();
    // Showing a category also shows its current tab without a tab change signal, so the page is
    // recorded here and not only in currentTabChanged().
    if (currentTabIndex != -1) {
        IOptionsPage *page = category->pages.at(currentTabIndex);
        m_currentPage = page->id();
        m_visitedPages.insert(page);
    }
    m_stackedLayout->setCurrentIndex(category->index);
    m_headerLabel->setText(category->displayName);
    updateEnabledTabs(category, m_filterLineEdit->text());
}

// The category is taken from the list's current row, not from the tab widget that sent the signal.
// An index of -1 means that no tab is left.
void SettingsDialog::currentTabChanged(int index)
{
    if (index == -1)
        return;
    const QModelIndex modelIndex = m_proxyModel->mapToSource(m_categoryList->currentIndex());
    if (!modelIndex.isValid())
        return;
    OptionsCategory *category = m_model->categories().at(modelIndex.row());
    IOptionsPage *page = category->pages.at(index);
    m_currentPage = page->id();
    m_visitedPages.insert(page);
}

// Builds the tabs on first use; the early return keeps provider pages from being added twice and
// createPage() from being called again.
void SettingsDialog::ensureCategoryWidget(OptionsCategory *category)
{
    if (category->tabWidget)
        return;

    for (const IOptionsPageProvider *provider : qAsConst(category->providers)) {
        const QList<IOptionsPage *> provided = provider->providedPages();
        category->pages += provided;
        // Held through QPointer, because the provider owns these pages and may delete them before
        // finishPages() runs.
        for (IOptionsPage *page : provided)
            m_providedPages.append(page);
    }
    sortPages(&category->pages);

    auto *tabWidget = new QTabWidget;
    for (IOptionsPage *page : qAsConst(category->pages)) {
        QWidget *widget = page->createPage(nullptr);
        // Tab positions stand for page positions, so a page without a widget still gets a tab.
        if (!widget)
            widget = new QWidget;
        tabWidget->addTab(widget, page->displayName());
    }

    // Connected only after the tabs are in: adding the first one emits currentChanged, and
    // currentTabChanged() would look index 0 up in the category selected in the list, which can be
    // another one.
    connect(tabWidget, &QTabWidget::currentChanged, this, &SettingsDialog::currentTabChanged);

    category->tabWidget = tabWidget;
    category->index = m_stackedLayout->addWidget(tabWidget);
}

void SettingsDialog::ensureAllCategoryWidgets()
{
    for (OptionsCategory *category : m_model->categories())
        ensureCategoryWidget(category);
}

// If finish() deletes a page's widget, its tab disappears and currentChanged can follow; still
// connected, currentTabChanged() would replace the page that done() is about to store.
void SettingsDialog::disconnectTabWidgets()
{
    for (OptionsCategory *category : m_model->categories()) {
        if (category->tabWidget) {
            disconnect(category->tabWidget, &QTabWidget::currentChanged, this,
                &SettingsDialog::currentTabChanged);
        }
    }
}

// Requires a built tab widget whose tabs match category->pages by position. An empty search text
// enables each tab.
void SettingsDialog::updateEnabledTabs(OptionsCategory *category, const QString &searchText)
{
    for (int i = 0; i < category->pages.size(); ++i) {
        const IOptionsPage *page = category->pages.at(i);
        const bool enabled = searchText.isEmpty()
            || page->category().contains(searchText, Qt::CaseInsensitive)
            || page->displayName().contains(searchText, Qt::CaseInsensitive)
            || page->matches(searchText);
        category->tabWidget->setTabEnabled(i, enabled);
    }
}

void SettingsDialog::filter(const QString &text)
{
    // The list has no current row after a search that matched nothing; once rows return, the first
    // is selected. If there are still none, index(0, 0) is invalid and the check below ends the
    // call.
    if (!m_categoryList->currentIndex().isValid() && m_model->rowCount() > 0)
        m_categoryList->setCurrentIndex(m_proxyModel->index(0, 0));

    const QModelIndex currentIndex = m_proxyModel->mapToSource(m_categoryList->currentIndex());
    if (!currentIndex.isValid())
        return;
    updateEnabledTabs(m_model->categories().at(currentIndex.row()), text);
}

// The pooled pages are all finished, also those of categories that were never opened, so finish()
// has to cope with a page whose createPage() was not called.
void SettingsDialog::finishPages()
{
    for (IOptionsPage *page : qAsConst(m_pages))
        page->finish();
    // Provider pages hold widgets of this dialog just like pooled ones.
    for (const QPointer<IOptionsPage> &page : qAsConst(m_providedPages)) {
        if (page)
            page->finish();
    }
}

// Applies the visited pages and keeps the dialog open. A later Cancel does not reset m_applied, so
// execOrWait() then still returns true.
void SettingsDialog::apply()
{
    for (IOptionsPage *page : qAsConst(m_visitedPages))
        page->apply();
    m_applied = true;
}

void SettingsDialog::accept()
{
    if (m_finished)
        return;
    m_finished = true;
    disconnectTabWidgets();
    m_applied = true;
    // Applying has to precede finishPages(), as the pages let go of their widgets there.
    for (IOptionsPage *page : qAsConst(m_visitedPages))
        page->apply();
    finishPages();
    done(QDialog::Accepted);
}

// Escape and closing the window arrive here as well, since QDialog sends both to the virtual
// reject().
void SettingsDialog::reject()
{
    if (m_finished)
        return;
    m_finished = true;
    disconnectTabWidgets();
    finishPages();
    done(QDialog::Rejected);
}

// Reached from OK and Cancel alike, so the last position is stored in both cases.
void SettingsDialog::done(int result)
{
    if (QSettings *settings = ICore::settings()) {
        settings->setValue(QLatin1String(categoryKeyC), m_currentCategory);
        settings->setValue(QLatin1String(pageKeyC), m_currentPage);
    }

    // Ends the waits started in execOrWait(); the newest loop is the innermost and has to return
    // before the older ones can.
    for (int i = m_eventLoops.size() - 1; i >= 0; --i)
        m_eventLoops.at(i)->exit(0);

    QDialog::done(result);
}

// The first caller runs the dialog; a further one, while it is open, waits in its own nested loop.
// The result is true once Apply or OK has been used.
bool SettingsDialog::execOrWait()
{
    if (m_running) {
        auto *loop = new QEventLoop(this);
        m_eventLoops.append(loop);
        loop->exec();
        return m_applied;
    }

    m_running = true;
    m_finished = false;
    exec();
    // The run also ends without OK or Cancel (the application quits, the dialog is hidden). The
    // page widgets go with the dialog, so the pages let go of them as after Cancel.
    if (!m_finished) {
        m_finished = true;
        disconnectTabWidgets();
        finishPages();
    }
    m_running = false;
    // Cleared right away, since the deletion comes later: the next sharedInstance() call has to
    // build a new dialog and not pick up this finished one.
    m_instance = nullptr;
    // Deferred, so that the member read by the return below is still valid.
    deleteLater();
    return m_applied;
}

} // namespace Internal
} // namespace Core
