/*
 * Drives the settings dialog with fake option pages and checks what it shows, which calls the
 * pages receive and in what order. Pages and providers are put into the plugin manager's object
 * pool first, and the dialog builds its categories and tabs from them. runDialog() then blocks in
 * the modal run while a queued callback operates the dialog and closes it, so tests mostly carry
 * their findings out in local variables and compare them afterwards. The pages write to one shared
 * log, which init() empties before each test.
 */
#include <core/dialogs/ioptionspage.h>
#include <core/dialogs/settingsdialog.h>

#include <modulix/pluginmanager.h>
#include <utils/filterlineedit.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Core;
using namespace Core::Internal;

// Every call a page receives, in order, as "call:pageId".
static QStringList s_log;

// Does nothing but log its calls and show a label. Its matches() knows only the keyword, so when a
// search finds a page by its category's name, that match was made by the dialog.
class FakePage : public IOptionsPage
{
public:
    FakePage(const QString &category, const QString &id, const QString &displayCategory,
        const QString &displayName, const QString &keyword = QString(), QObject *parent = nullptr)
        : IOptionsPage(parent)
        , m_keyword(keyword)
    {
        setCategory(category);
        setId(id);
        setDisplayCategory(displayCategory);
        setDisplayName(displayName);
    }

    bool matches(const QString &text) const override
    {
        // The first test matters because a page without a keyword must match nothing, and
        // contains() is true for an empty text.
        return !m_keyword.isEmpty() && m_keyword.contains(text, Qt::CaseInsensitive);
    }
    QWidget *createPage(QWidget *parent) override
    {
        s_log << QLatin1String("create:") + id();
        // Parented into the dialog's widget tree, so the label is deleted with the dialog and not
        // by the page.
        m_widget = new QLabel(id(), parent);
        return m_widget;
    }
    void apply() override { s_log << QLatin1String("apply:") + id(); }
    void finish() override { s_log << QLatin1String("finish:") + id(); }

    // Turns null once the label is deleted, which lets a test see that the widget did not outlive
    // the dialog.
    QPointer<QWidget> m_widget;

private:
    QString m_keyword;
};

// Owns its pages; a caching provider hands out the same pages to every dialog.
class FakeProvider : public IOptionsPageProvider
{
public:
    // NewPages builds fresh pages on each call; CachedPages builds them on the first call and
    // returns the same ones later.
    enum Pages { NewPages, CachedPages };

    FakeProvider(const QString &category, const QString &displayCategory,
        const QStringList &pageIds, Pages mode = NewPages)
        : m_pageIds(pageIds)
        , m_mode(mode)
    {
        setCategory(category);
        setDisplayCategory(displayCategory);
    }

    QList<IOptionsPage *> providedPages() const override
    {
        // Counted in both modes, before the cache is looked at, so tests can tell how often the
        // dialog asked.
        ++m_calls;
        QList<IOptionsPage *> pages;
        // The first call finds the list empty and falls through to building the pages, in the
        // cached mode too.
        if (m_mode == CachedPages && !m_handedOut.isEmpty()) {
            for (const QPointer<IOptionsPage> &page : qAsConst(m_handedOut))
                pages.append(page.data());
            return pages;
        }
        for (const QString &id : m_pageIds) {
            // The provider becomes the parent, so the pages live until it is deleted. The method
            // is const but a QObject parent is not, hence the cast. The id also serves as display
            // name, so these tabs show ids.
            auto *page = new FakePage(
                category(), id, displayCategory(), id, QString(), const_cast<FakeProvider *>(this));
            m_handedOut.append(page);
            pages.append(page);
        }
        return pages;
    }

    QStringList m_pageIds;
    Pages m_mode;
    // Mutable, like the list below, because providedPages() is const and still has to keep track.
    mutable int m_calls = 0;
    // An entry turns null if somebody deletes the page, which is how a dialog that wrongly deletes
    // provided pages is found out.
    mutable QList<QPointer<IOptionsPage>> m_handedOut;
};

// QtTest calls initTestCase() once, and init() and cleanup() around each test function and each
// data row.
class tst_SettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void categoriesAndTabsAreSorted();
    void pagesAreCreatedLazily();
    void searchFiltersCategoriesAndTabs();
    void buttons_data();
    void buttons();
    void secondRequestSteersOpenDialog();
    void lastPageIsRemembered();
    void showPageSelectsProviderSortedCategory();
    void providerPagesAreFinishedButKept();
    void deletedWithItsParent();
    void runEndingOtherwiseFinishesPages();

private:
    // Runs the dialog for the ids; while it runs, during() is called, which must close it.
    bool runDialog(const QString &category, const QString &page,
        const std::function<void(SettingsDialog *)> &during);
    // Hands the object over: cleanup() takes it out of the pool and deletes it.
    void pool(QObject *o);
    // "General" in "Environment", "Font" and "Colors" in "Text".
    void poolGeneralFontAndColors();

    QTemporaryDir m_dir;
    Modulix::PluginManager *m_pluginManager = nullptr;
    QSettings *m_settings = nullptr;
    QList<QObject *> m_pooled;
};

// Searches the whole widget tree, so it relies on the category list being the first QListView
// found there.
static QListView *categoryList(SettingsDialog *d)
{
    return d->findChild<QListView *>();
}

static QStringList categoryNames(SettingsDialog *d)
{
    QStringList names;
    // This is the model the view shows, so categories hidden by the search are missing from the
    // result.
    QAbstractItemModel *model = categoryList(d)->model();
    for (int i = 0; i < model->rowCount(); ++i)
        names << model->index(i, 0).data().toString();
    return names;
}

static QTabWidget *currentTabWidget(SettingsDialog *d)
{
    // Tab widgets hold stacked layouts of their own: look only at the dialog's.
    auto *grid = d->findChild<QGridLayout *>(QString(), Qt::FindDirectChildrenOnly);
    // A nested layout is a QObject child of the layout that holds it, which is why the stack is
    // looked for below the grid and not below the dialog.
    auto *stack
        = grid ? grid->findChild<QStackedLayout *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return stack ? qobject_cast<QTabWidget *>(stack->currentWidget()) : nullptr;
}

static QStringList tabTexts(QTabWidget *tabs)
{
    QStringList texts;
    // The test of tabs gives an empty list when currentTabWidget() found nothing, so the
    // comparison fails instead of the test crashing.
    for (int i = 0; tabs && i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

static void press(SettingsDialog *d, QDialogButtonBox::StandardButton which)
{
    // Clicks the real button, so the connection from the button box to the dialog is exercised as
    // well.
    d->findChild<QDialogButtonBox *>()->button(which)->click();
}

// Objects given to deleteLater() normally go when control returns to the event loop. Between runs
// the test is outside any loop, so the pending deletions have to be sent by hand.
static void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_SettingsDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Comes first because the static calls that follow, here and in pool(), work on this instance.
    m_pluginManager = new Modulix::PluginManager;
    // An ini file in the temporary directory keeps the test away from the settings of the user who
    // runs it.
    m_settings
        = new QSettings(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Modulix::PluginManager::setSettings(m_settings);
}

void tst_SettingsDialog::init()
{
    s_log.clear();
    // The dialog stores its last category and page here; left in place, they would choose the
    // starting page of the next test.
    m_settings->clear();
}

void tst_SettingsDialog::cleanup()
{
    for (QObject *o : qAsConst(m_pooled)) {
        // Out of the pool before it is deleted, so the pool does not hold a dangling pointer in
        // between. Deleting a provider takes its pages along.
        Modulix::PluginManager::removeObject(o);
        delete o;
    }
    m_pooled.clear();
    flushDeletes();
}

void tst_SettingsDialog::pool(QObject *o)
{
    m_pooled.append(o);
    Modulix::PluginManager::addObject(o);
}

// Tabs follow the page ids, not the names: A.Font comes before B.Colors, so in Text the tab Font
// has index 0 and Colors index 1.
void tst_SettingsDialog::poolGeneralFontAndColors()
{
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("A.General"),
        QStringLiteral("Environment"), QStringLiteral("General")));
    pool(new FakePage(QStringLiteral("B.Text"), QStringLiteral("A.Font"), QStringLiteral("Text"),
        QStringLiteral("Font")));
    pool(new FakePage(QStringLiteral("B.Text"), QStringLiteral("B.Colors"), QStringLiteral("Text"),
        QStringLiteral("Colors")));
}

bool tst_SettingsDialog::runDialog(const QString &category, const QString &page,
    const std::function<void(SettingsDialog *)> &during)
{
    SettingsDialog *dialog = SettingsDialog::sharedInstance(nullptr, category, page);
    // The timer fires only once the modal loop below is running, so the callback finds the dialog
    // open. With the dialog as context, the call is dropped if the dialog dies first. The function
    // is copied into the lambda.
    QTimer::singleShot(0, dialog, [dialog, during] { during(dialog); });
    // Blocks until the callback has closed or hidden the dialog. The result tells whether anything
    // was applied, not which button came last.
    const bool result = dialog->execOrWait();
    // Carries out the deletions still queued by the run; the dialog pointer must not be used after
    // this.
    flushDeletes();
    return result;
}

void tst_SettingsDialog::categoriesAndTabsAreSorted()
{
    // Pool order is deliberately the reverse of the expected order.
    pool(new FakeProvider(QStringLiteral("0.Provided"), QStringLiteral("Provided"),
        { QStringLiteral("P.Two"), QStringLiteral("P.One") }));
    // The display name sorts before Environment but the category id after it, so the expected
    // order can come only from the ids.
    pool(new FakePage(QStringLiteral("X.Android"), QStringLiteral("A.Android"),
        QStringLiteral("Android"), QStringLiteral("Android")));
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("B.Keyboard"),
        QStringLiteral("Environment"), QStringLiteral("Keyboard")));
    // The first page of the category in sorted order has no display category: the next one
    // that has one names the category.
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("A.General"), QString(),
        QStringLiteral("General")));

    // Filled in the callback and compared after the run: a failing QCOMPARE in there would leave
    // only the callback, before it presses Cancel, and the dialog would stay open.
    QStringList categories;
    QStringList coreTabs;
    QStringList providedTabs;
    bool iconsOk = true;
    runDialog(QStringLiteral("A.Core"), QString(), [&](SettingsDialog *d) {
        categories = categoryNames(d);
        coreTabs = tabTexts(currentTabWidget(d));
        QAbstractItemModel *model = categoryList(d)->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            const QIcon icon = model->index(i, 0).data(Qt::DecorationRole).value<QIcon>();
            // Checking the size as well as the icon makes sure that names line up in the list even
            // without a picture.
            iconsOk = iconsOk && !icon.isNull() && icon.availableSizes().contains(QSize(24, 24));
        }
        // With an empty page id only the category is chosen. Showing it makes its tab widget the
        // current one, which is what the next line reads.
        d->showPage(QStringLiteral("0.Provided"), QString());
        providedTabs = tabTexts(currentTabWidget(d));
        press(d, QDialogButtonBox::Cancel);
    });

    // Categories with pooled pages come by id; provider-only ones follow in pool order.
    QCOMPARE(categories,
        QStringList({ QStringLiteral("Environment"), QStringLiteral("Android"),
            QStringLiteral("Provided") }));
    // A.General was pooled last and still comes first, as its id sorts before B.Keyboard.
    QCOMPARE(coreTabs, QStringList({ QStringLiteral("General"), QStringLiteral("Keyboard") }));
    // The provider returned P.Two first; its pages are sorted by id like pooled ones.
    QCOMPARE(providedTabs, QStringList({ QStringLiteral("P.One"), QStringLiteral("P.Two") }));
    QVERIFY2(iconsOk, "a category without an icon shows the transparent 24x24 icon");
}

void tst_SettingsDialog::pagesAreCreatedLazily()
{
    auto *provider = new FakeProvider(
        QStringLiteral("C.Provided"), QStringLiteral("Provided"), { QStringLiteral("P.One") });
    pool(provider);
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("A.General"),
        QStringLiteral("Environment"), QStringLiteral("General")));
    pool(new FakePage(QStringLiteral("B.Text"), QStringLiteral("A.Font"), QStringLiteral("Text"),
        QStringLiteral("Font")));

    QStringList createdAtOpen;
    // Starts at -1 so that a callback that never ran cannot be mistaken for the expected 0.
    int providerCallsAtOpen = -1;
    QStringList createdAfterSearch;
    QStringList createdAfterMoreTyping;
    runDialog(QStringLiteral("A.Core"), QStringLiteral("A.General"), [&](SettingsDialog *d) {
        createdAtOpen = s_log.filter(QStringLiteral("create:"));
        providerCallsAtOpen = provider->m_calls;
        auto *filter = d->findChild<Utils::FilterLineEdit *>();
        // The first typed character makes the dialog create the remaining pages, those of
        // providers included, since a search has to ask all of them.
        QTest::keyClick(filter, Qt::Key_X);
        createdAfterSearch = s_log.filter(QStringLiteral("create:"));
        // Further typing, clearing the search and visiting the provider's category must all use
        // the pages that already exist.
        QTest::keyClick(filter, Qt::Key_Y);
        QTest::keyClick(filter, Qt::Key_Backspace);
        filter->clear();
        d->showPage(QStringLiteral("C.Provided"), QString());
        createdAfterMoreTyping = s_log.filter(QStringLiteral("create:"));
        press(d, QDialogButtonBox::Cancel);
    });

    QCOMPARE(createdAtOpen, QStringList(QStringLiteral("create:A.General")));
    // Opening on another category must not even ask the provider for its pages.
    QCOMPARE(providerCallsAtOpen, 0);
    // A.General from the opening plus A.Font and P.One from the search.
    QCOMPARE(createdAfterSearch.size(), 3);
    QVERIFY(createdAfterSearch.contains(QStringLiteral("create:A.Font")));
    QVERIFY(createdAfterSearch.contains(QStringLiteral("create:P.One")));
    QCOMPARE(createdAfterMoreTyping, createdAfterSearch);
    // Asked once in the whole run, although its pages were needed for the search and again when
    // its category was shown.
    QCOMPARE(provider->m_calls, 1);

    // A new dialog builds its pages again.
    s_log.clear();
    // Pages live no longer than the dialog, so creation starts over, and again only for the
    // category that is opened.
    runDialog(QStringLiteral("A.Core"), QString(),
        [&](SettingsDialog *d) { press(d, QDialogButtonBox::Cancel); });
    QCOMPARE(
        s_log.filter(QStringLiteral("create:")), QStringList(QStringLiteral("create:A.General")));
}

void tst_SettingsDialog::searchFiltersCategoriesAndTabs()
{
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("A.General"),
        QStringLiteral("Environment"), QStringLiteral("General")));
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("B.Keyboard"),
        QStringLiteral("Environment"), QStringLiteral("Keyboard"),
        QStringLiteral("shortcut key sequence")));
    pool(new FakePage(QStringLiteral("B.Text"), QStringLiteral("A.Font"),
        QStringLiteral("Text Editor"), QStringLiteral("Font")));
    // In capitals here and in mixed case in the typed text, so the match has to ignore case on
    // both sides.
    pool(new FakePage(QStringLiteral("C.Help"), QStringLiteral("A.Docs"), QStringLiteral("Help"),
        QStringLiteral("Documentation"), QStringLiteral("SEQUENCE of books")));

    QStringList byKeyword;
    QList<bool> tabsEnabled;
    QString currentAfterKeyword;
    QStringList byCategoryName;
    QString currentAfterCategoryName;
    QStringList cleared;
    QList<bool> tabsEnabledCleared;
    runDialog(QStringLiteral("A.Core"), QString(), [&](SettingsDialog *d) {
        auto *filter = d->findChild<Utils::FilterLineEdit *>();
        // Found through matches() of one page in each of two categories, ignoring case.
        QTest::keyClicks(filter, QStringLiteral("Sequence"));
        byKeyword = categoryNames(d);
        QTabWidget *tabs = currentTabWidget(d);
        // Tabs that do not match stay in place but are disabled. General has no keyword and
        // Keyboard has one, which gives false, true.
        for (int i = 0; i < tabs->count(); ++i)
            tabsEnabled << tabs->isTabEnabled(i);
        // A.Core still has a match, so the dialog must not jump to another category.
        currentAfterKeyword = d->currentCategoryId();

        // The current category is filtered away: the first remaining one becomes current.
        filter->setText(QStringLiteral("text ed"));
        // The text is part of the display name Text Editor and of no page's keyword, so here the
        // category name alone decides.
        byCategoryName = categoryNames(d);
        currentAfterCategoryName = d->currentCategoryId();

        filter->clear();
        cleared = categoryNames(d);
        // The search had moved the dialog to B.Text, so it has to go back before the tabs of
        // A.Core can be read; the tab widget is fetched again for the same reason.
        d->showPage(QStringLiteral("A.Core"), QString());
        tabs = currentTabWidget(d);
        for (int i = 0; i < tabs->count(); ++i)
            tabsEnabledCleared << tabs->isTabEnabled(i);
        press(d, QDialogButtonBox::Cancel);
    });

    QCOMPARE(byKeyword, QStringList({ QStringLiteral("Environment"), QStringLiteral("Help") }));
    QCOMPARE(tabsEnabled, QList<bool>({ false, true }));
    QCOMPARE(currentAfterKeyword, QStringLiteral("A.Core"));
    QCOMPARE(byCategoryName, QStringList(QStringLiteral("Text Editor")));
    QCOMPARE(currentAfterCategoryName, QStringLiteral("B.Text"));
    QCOMPARE(cleared.size(), 3);
    QCOMPARE(tabsEnabledCleared, QList<bool>({ true, true }));
}

void tst_SettingsDialog::buttons_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("log");

    // All pages are finished, even A.Font, whose category is not opened in this test. The order
    // follows the category id first and the page id second, not the order of pooling.
    const QString finishAll = QStringLiteral("finish:A.General,finish:B.Keyboard,finish:A.Font");
    // Turns the comma-separated text into the list form of the log.
    auto calls = [](const QString &s) { return s.split(QLatin1Char(','), Qt::SkipEmptyParts); };

    QTest::newRow("cancel") << QStringList({ QStringLiteral("cancel") }) << false
                            << calls(finishAll);
    QTest::newRow("ok") << QStringList({ QStringLiteral("ok") }) << true
                        << calls(QStringLiteral("apply:A.General,") + finishAll);
    // The result is true although the dialog ends with Cancel, because Apply has already changed
    // something.
    QTest::newRow("apply, cancel")
        << QStringList({ QStringLiteral("apply"), QStringLiteral("cancel") }) << true
        << calls(QStringLiteral("apply:A.General,") + finishAll);
    // Each Apply and the final OK call apply() again, three times in all, while finish() comes
    // once at the end.
    QTest::newRow("apply twice, ok")
        << QStringList({ QStringLiteral("apply"), QStringLiteral("apply"), QStringLiteral("ok") })
        << true
        << calls(QStringLiteral("apply:A.General,apply:A.General,apply:A.General,") + finishAll);
    // The second OK meets a dialog that has already ended and must neither apply nor finish again;
    // the next row asks the same of a close.
    QTest::newRow("ok twice") << QStringList({ QStringLiteral("ok"), QStringLiteral("ok") }) << true
                              << calls(QStringLiteral("apply:A.General,") + finishAll);
    QTest::newRow("ok, close") << QStringList({ QStringLiteral("ok"), QStringLiteral("close") })
                               << true << calls(QStringLiteral("apply:A.General,") + finishAll);
    QTest::newRow("escape") << QStringList({ QStringLiteral("escape") }) << false
                            << calls(finishAll);
}

void tst_SettingsDialog::buttons()
{
    QFETCH(QStringList, presses);
    QFETCH(bool, result);
    QFETCH(QStringList, log);

    pool(new FakePage(QStringLiteral("B.Text"), QStringLiteral("A.Font"), QStringLiteral("Text"),
        QStringLiteral("Font")));
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("B.Keyboard"),
        QStringLiteral("Environment"), QStringLiteral("Keyboard")));
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("A.General"),
        QStringLiteral("Environment"), QStringLiteral("General")));

    // Only the shown page is visited: B.Keyboard is created but never shown, A.Font never
    // created; all three are finished, in sorted order.
    const bool applied
        = runDialog(QStringLiteral("A.Core"), QStringLiteral("A.General"), [&](SettingsDialog *d) {
              // Drops the create entries from the opening, so the log holds only what the presses
              // cause.
              s_log.clear();
              // The loop goes on after a press that ends the dialog. The dialog object still
              // exists then, because its deletion waits for control to return to the event loop.
              for (const QString &p : presses) {
                  if (p == QLatin1String("ok"))
                      d->accept();
                  else if (p == QLatin1String("cancel"))
                      press(d, QDialogButtonBox::Cancel);
                  else if (p == QLatin1String("apply"))
                      press(d, QDialogButtonBox::Apply);
                  else if (p == QLatin1String("close"))
                      d->close();
                  else if (p == QLatin1String("escape"))
                      QTest::keyClick(d, Qt::Key_Escape);
              }
          });

    QCOMPARE(applied, result);
    QCOMPARE(s_log, log);
}

void tst_SettingsDialog::secondRequestSteersOpenDialog()
{
    poolGeneralFontAndColors();

    QStringList returns;
    SettingsDialog *second = nullptr;
    QString categoryInSecond;
    QString pageInSecond;
    const bool outer = runDialog(QStringLiteral("A.Core"), QString(), [&](SettingsDialog *d) {
        // Queued before the nested wait below, which blocks; this callback runs inside that wait
        // and closes the dialog for both callers. The references it captures stay valid because
        // the enclosing functions have not returned yet.
        QTimer::singleShot(0, d, [&, d] {
            categoryInSecond = d->currentCategoryId();
            pageInSecond = d->currentPageId();
            // Apply before Cancel makes the shared result true, so both waiting callers can be
            // checked for the same answer.
            press(d, QDialogButtonBox::Apply);
            press(d, QDialogButtonBox::Cancel);
        });
        second = SettingsDialog::sharedInstance(
            nullptr, QStringLiteral("B.Text"), QStringLiteral("B.Colors"));
        // The dialog is already running, so this waits for its end instead of starting a second
        // modal run.
        const bool inner = second->execOrWait();
        returns << QStringLiteral("inner:%1").arg(inner);
        QVERIFY(second == d);
    });
    returns << QStringLiteral("outer:%1").arg(outer);

    QCOMPARE(categoryInSecond, QStringLiteral("B.Text"));
    QCOMPARE(pageInSecond, QStringLiteral("B.Colors"));
    // The inner wait returns first and the outer run after it, each with 1 for true.
    QCOMPARE(returns, QStringList({ QStringLiteral("inner:1"), QStringLiteral("outer:1") }));
    // The closed dialog is gone; the next request builds a new one.
    SettingsDialog *next = SettingsDialog::sharedInstance(nullptr, QString(), QString());
    QVERIFY(next != nullptr);
    QTimer::singleShot(0, next, [next] { press(next, QDialogButtonBox::Cancel); });
    // False, although the previous dialog returned true: the result belongs to one dialog and does
    // not carry over.
    QCOMPARE(next->execOrWait(), false);
    flushDeletes();
}

void tst_SettingsDialog::lastPageIsRemembered()
{
    poolGeneralFontAndColors();

    // Switching the tab by hand is what gets stored, also when the dialog is cancelled.
    runDialog(QStringLiteral("B.Text"), QStringLiteral("A.Font"), [](SettingsDialog *d) {
        // Index 1 is B.Colors, because A.Font sorts before it.
        currentTabWidget(d)->setCurrentIndex(1);
        press(d, QDialogButtonBox::Cancel);
    });
    QCOMPARE(m_settings->value(QStringLiteral("General/LastPreferenceCategory")).toString(),
        QStringLiteral("B.Text"));
    QCOMPARE(m_settings->value(QStringLiteral("General/LastPreferencePage")).toString(),
        QStringLiteral("B.Colors"));

    QString category;
    QString page;
    // Two empty ids ask for the stored place.
    runDialog(QString(), QString(), [&](SettingsDialog *d) {
        category = d->currentCategoryId();
        page = d->currentPageId();
        // The tab bar must agree with the page id: the right page under the wrong tab would pass
        // the id check alone.
        QCOMPARE(currentTabWidget(d)->currentIndex(), 1);
        press(d, QDialogButtonBox::Cancel);
    });
    QCOMPARE(category, QStringLiteral("B.Text"));
    QCOMPARE(page, QStringLiteral("B.Colors"));

    // Naming only a category does not read the stored page.
    runDialog(QStringLiteral("B.Text"), QString(), [&](SettingsDialog *d) {
        page = d->currentPageId();
        press(d, QDialogButtonBox::Cancel);
    });
    // The category's first page, although B.Colors was still the stored one at that point.
    QCOMPARE(page, QStringLiteral("A.Font"));
}

void tst_SettingsDialog::showPageSelectsProviderSortedCategory()
{
    // The provider's pages sort before the pooled one in the same category.
    pool(new FakeProvider(QStringLiteral("A.Core"), QStringLiteral("Environment"),
        { QStringLiteral("0.Early"), QStringLiteral("1.Earlier") }));
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("B.Keyboard"),
        QStringLiteral("Environment"), QStringLiteral("Keyboard")));

    QString page;
    QString tab;
    QString providedPage;
    QString providedTab;
    // Sorted together the tabs are 0.Early, 1.Earlier and B.Keyboard, so Keyboard has index 2.
    // Among the pooled pages alone it would have index 0, and using that number would open
    // 0.Early.
    runDialog(QStringLiteral("A.Core"), QStringLiteral("B.Keyboard"), [&](SettingsDialog *d) {
        page = d->currentPageId();
        QTabWidget *tabs = currentTabWidget(d);
        tab = tabs->tabText(tabs->currentIndex());
        // The same category stays current, so the tab widget fetched above can be read again after
        // the switch.
        d->showPage(QStringLiteral("A.Core"), QStringLiteral("1.Earlier"));
        providedPage = d->currentPageId();
        providedTab = tabs->tabText(tabs->currentIndex());
        press(d, QDialogButtonBox::Cancel);
    });
    QCOMPARE(page, QStringLiteral("B.Keyboard"));
    QCOMPARE(tab, QStringLiteral("Keyboard"));
    QCOMPARE(providedPage, QStringLiteral("1.Earlier"));
    QCOMPARE(providedTab, QStringLiteral("1.Earlier"));
}

void tst_SettingsDialog::providerPagesAreFinishedButKept()
{
    // The provider keeps its pages and hands the same ones to the next dialog.
    auto *provider = new FakeProvider(QStringLiteral("C.Provided"), QStringLiteral("Provided"),
        { QStringLiteral("P.One") }, FakeProvider::CachedPages);
    pool(provider);
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("A.General"),
        QStringLiteral("Environment"), QStringLiteral("General")));

    // The second round is the one that matters: it meets a page that has already been through a
    // complete dialog.
    for (int run = 0; run < 2; ++run) {
        s_log.clear();
        const bool applied = runDialog(
            QStringLiteral("C.Provided"), QString(), [](SettingsDialog *d) { d->accept(); });
        QVERIFY(applied);
        // A.General is finished without having been created, so finish() must cope with a page
        // that has no widget. It comes first because A.Core sorts before C.Provided.
        QCOMPARE(s_log,
            QStringList({ QStringLiteral("create:P.One"), QStringLiteral("apply:P.One"),
                QStringLiteral("finish:A.General"), QStringLiteral("finish:P.One") }));
        // One page in two runs: the second call returned the cached one and built nothing.
        QCOMPARE(provider->m_handedOut.size(), 1);
        QVERIFY2(!provider->m_handedOut.first().isNull(), "the dialog deleted a provided page");
        // The cast holds because the provider creates nothing but FakePage objects.
        auto *page = static_cast<FakePage *>(provider->m_handedOut.first().data());
        // The page lives on but its label must be gone, as it was parented into the dialog;
        // runDialog() has already carried out pending deletions.
        QVERIFY2(page->m_widget.isNull(), "the page widget outlived the dialog");
    }
    // One request per dialog, as each builds its own list of pages.
    QCOMPARE(provider->m_calls, 2);
}

void tst_SettingsDialog::deletedWithItsParent()
{
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("A.General"),
        QStringLiteral("Environment"), QStringLiteral("General")));
    pool(new FakePage(QStringLiteral("A.Core"), QStringLiteral("B.Keyboard"),
        QStringLiteral("Environment"), QStringLiteral("Keyboard")));
    pool(new FakePage(QStringLiteral("B.Text"), QStringLiteral("A.Font"), QStringLiteral("Text"),
        QStringLiteral("Font")));

    // A window that goes away takes a dialog that never ran with it, tabs and all; the shared
    // instance must not point at it afterwards.
    auto *parent = new QWidget;
    // The pointer turns null when the dialog dies, which is what the check after the deletion
    // relies on.
    QPointer<SettingsDialog> dialog = SettingsDialog::sharedInstance(
        parent, QStringLiteral("A.Core"), QStringLiteral("B.Keyboard"));
    // Typing creates the pages of both categories, so the parent takes down a dialog with all its
    // tabs filled and a search in progress.
    QTest::keyClick(dialog->findChild<Utils::FilterLineEdit *>(), Qt::Key_E);
    delete parent;
    QVERIFY(dialog.isNull());

    // The next request builds a new dialog.
    SettingsDialog *next = SettingsDialog::sharedInstance(nullptr, QString(), QString());
    QVERIFY(next != nullptr);
    QTimer::singleShot(0, next, [next] { press(next, QDialogButtonBox::Cancel); });
    // Running the new dialog to its end shows that it is a working instance and not the deleted
    // one.
    QCOMPARE(next->execOrWait(), false);
    flushDeletes();
}

// The modal run also ends without OK or Cancel: the application quits while the dialog is open,
// or the dialog is hidden. Its page widgets go with the dialog, so the pages must let go of them
// (the Keyboard page would otherwise refill a deleted tree on the next command list change).
void tst_SettingsDialog::runEndingOtherwiseFinishesPages()
{
    poolGeneralFontAndColors();
    const bool applied = runDialog(
        QStringLiteral("B.Text"), QStringLiteral("A.Font"), [](SettingsDialog *d) { d->hide(); });
    // Nothing was applied, so a hidden dialog reports the same as a cancelled one.
    QVERIFY(!applied);
    // Each page appears once and in sorted order, with A.General included although its category
    // was not opened.
    QCOMPARE(s_log.filter(QStringLiteral("finish:")),
        QStringList({ QStringLiteral("finish:A.General"), QStringLiteral("finish:A.Font"),
            QStringLiteral("finish:B.Colors") }));
}

// The dialog and its pages are widgets, which need a full QApplication.
QTEST_MAIN(tst_SettingsDialog)

#include "tst_settingsdialog.moc"
