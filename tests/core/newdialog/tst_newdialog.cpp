// The "New" dialog: its form, wizards grouped by kind and sorted by category and id, the
// platform box filled from the pooled feature providers and narrowing the templates, the
// composed descriptions, the stock icon, the OK button and the category remembered for the
// process. The remembered category is process-wide, so this suite has its own executable and
// its tests run in the order declared.

#include <core/dialogs/newdialog.h>
#include <core/feature.h>
#include <core/ifeatureprovider.h>
#include <core/iwizard.h>
#include <corestarter.h>
#include <modulix/pluginmanager.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>

using namespace Core;
using Core::Internal::NewDialog;

namespace {

// Its answers come from public fields, so a test can set a description, image, icon or flag after
// construction and before the wizard is handed to a dialog. The wizards live on the test's stack
// and runWizard does nothing: choosing one yields just its address.
class TestWizard : public IWizard
{
public:
    // An empty displayCategory falls back to the category identifier, so category "P" is also
    // shown as P. Tests that need text and identifier to sort differently pass both.
    TestWizard(WizardKind kind, const QString &category, const QString &id,
        const FeatureSet &required = FeatureSet(), const QString &displayCategory = QString())
        : m_kind(kind)
        , m_category(category)
        , m_id(id)
        , m_required(required)
        , m_displayCategory(displayCategory.isEmpty() ? category : displayCategory)
    {
    }
    WizardKind kind() const override { return m_kind; }
    QIcon icon() const override { return m_icon; }
    QString description() const override { return m_description; }
    // The name shown is the identifier, so the lists read back from the templates view can be
    // compared with identifiers directly.
    QString displayName() const override { return m_id; }
    QString id() const override { return m_id; }
    QString category() const override { return m_category; }
    QString displayCategory() const override { return m_displayCategory; }
    QString descriptionImage() const override { return m_image; }
    FeatureSet requiredFeatures() const override { return m_required; }
    WizardFlags flags() const override { return m_flags; }
    void runWizard(const QString &, QWidget *, const QString &, const QVariantMap &) override { }

    WizardKind m_kind;
    QString m_category;
    QString m_id;
    FeatureSet m_required;
    QString m_displayCategory;
    QString m_description;
    QString m_image;
    QIcon m_icon;
    // Starts with no flag set, which the dialog treats as platform dependent; descriptions() sets
    // PlatformIndependent for one data row.
    WizardFlags m_flags;
};

// Platform "<name>" offers the feature "F.<name>"; the empty platform offers all of them.
class TestProvider : public IFeatureProvider
{
public:
    explicit TestProvider(const QStringList &platforms)
        : m_platforms(platforms)
    {
    }
    // Builds the union of the features that match. With platforms one and two, an empty argument
    // gives F.one and F.two, "two" gives F.two, and an unknown "three" gives an empty set.
    FeatureSet availableFeatures(const QString &platform) const override
    {
        FeatureSet features;
        for (const QString &name : m_platforms) {
            if (platform.isEmpty() || platform == name)
                features |= FeatureSet(Feature(QLatin1String("F.") + name));
        }
        return features;
    }
    QStringList availablePlatforms() const override { return m_platforms; }
    // A platform this provider does not offer yields a null string. For "one" the text is "Board
    // one", which the dialog extends to "Board one Templates" in its box and also lists in
    // descriptions.
    QString displayNameForPlatform(const QString &platform) const override
    {
        return m_platforms.contains(platform) ? QLatin1String("Board ") + platform : QString();
    }

    QStringList m_platforms;
};

// Must spell the feature exactly as TestProvider does, "F." plus the platform name, or no platform
// would satisfy the wizard.
FeatureSet needs(const QString &platform)
{
    return FeatureSet(Feature(QLatin1String("F.") + platform));
}

// Runs chooseWizard with the action inside the running dialog; the action ends it.
IWizard *choose(NewDialog &dialog, std::function<void(NewDialog &)> action)
{
    // chooseWizard blocks in the dialog's own event loop, so the action is queued first and runs
    // once that loop turns. The action is copied into the lambda, and the dialog is the timer's
    // context object.
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        action(dialog);
        // An action that accepted the dialog has already hidden it. In the other cases it is
        // rejected here, since otherwise chooseWizard would not return and the test would hang.
        if (dialog.isVisible())
            dialog.reject();
    });
    // Gives the chosen wizard after an accept and null after a reject.
    return dialog.chooseWizard();
}

// The widgets are looked up by object name, so a name changed in the dialog's form has to be
// changed in these helpers too.
QTreeView *categoryView(NewDialog &dialog)
{
    return dialog.findChild<QTreeView *>(QLatin1String("templateCategoryView"));
}

QListView *templatesView(NewDialog &dialog)
{
    return dialog.findChild<QListView *>(QLatin1String("templatesView"));
}

// Asks the button box for its standard Ok button, so the lookup does not depend on the button's
// text, which form() expects to be "&Choose...".
QPushButton *okButton(NewDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>(QLatin1String("buttonBox"))
        ->button(QDialogButtonBox::Ok);
}

// The category view as "Group/  Category" lines, depth first.
QStringList categoryLines(NewDialog &dialog)
{
    // The model has two levels: groups at the top, categories below them. A group without
    // categories still contributes its own line, which groupsWithoutWizards() relies on.
    QAbstractItemModel *model = categoryView(dialog)->model();
    QStringList lines;
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        lines.append(group.data().toString());
        for (int c = 0; c < model->rowCount(group); ++c)
            lines.append(group.data().toString() + QLatin1Char('/')
                + model->index(c, 0, group).data().toString());
    }
    return lines;
}

QStringList templateNames(NewDialog &dialog)
{
    QListView *view = templatesView(dialog);
    QStringList names;
    // A view that has no model yet reads as an empty list.
    if (!view->model())
        return names;
    // The view shows one branch of its model, so rows are counted and read below its root index.
    // Starting at the top level of the model would not give the templates of the selected
    // category.
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names.append(view->model()->index(row, 0, view->rootIndex()).data().toString());
    return names;
}

// Category texts carry two leading blanks, so the expected values are written as "  P", not "P".
QString currentCategory(NewDialog &dialog)
{
    return categoryView(dialog)->currentIndex().data().toString();
}

// Makes the category with that text current, as a click would.
void selectCategory(NewDialog &dialog, const QString &text)
{
    // The text has to match exactly, leading blanks included. Groups are searched in order and the
    // first match wins, so a text used in two groups selects the upper one.
    QTreeView *view = categoryView(dialog);
    QAbstractItemModel *model = view->model();
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        for (int c = 0; c < model->rowCount(group); ++c) {
            const QModelIndex category = model->index(c, 0, group);
            if (category.data().toString() == text) {
                // Changing the current index goes through the view's selection model, so the
                // dialog reacts and refills the templates before this call returns.
                view->setCurrentIndex(category);
                return;
            }
        }
    }
    // QFAIL records the failure and leaves this helper alone; the calling action carries on with
    // the category that was current before.
    QFAIL(qPrintable("no category " + text));
}

// U+2028 is the line separator a text document uses for a break inside a paragraph. Mapping it to
// a newline lets the expected texts be written with \n alone.
QString descriptionText(NewDialog &dialog)
{
    return dialog.findChild<QTextBrowser *>(QLatin1String("templateDescription"))
        ->toPlainText()
        .replace(QChar(0x2028), QLatin1Char('\n'));
}

} // anonymous namespace

// firstRunSelectsFirstCategory() needs a process in which no dialog has run yet. form() may come
// before it because it builds a dialog without running it; a test that calls choose() may not.
class tst_NewDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest calls this after each test function and each data row, also after a failed one, so
    // providers do not leak into the next.
    void cleanup();

    void form();
    void firstRunSelectsFirstCategory();
    void groupedAndSorted();
    void groupsWithoutWizards();
    void remembersLastCategory();
    void platformBox_data();
    void platformBox();
    void platformNarrowsTemplates();
    void descriptions_data();
    void descriptions();
    void iconsAndImage();
    void choosingAndOkButton();

private:
    void addProvider(const QStringList &platforms);

    // Declared before m_core and therefore destroyed after it, so the directory the core was
    // started with outlives the core.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    // Owned by the suite: addProvider() creates them and cleanup() deletes them.
    QList<TestProvider *> m_providers;
};

void tst_NewDialog::initTestCase()
{
    // A failure in initTestCase makes QtTest skip the tests, so none of them runs against a core
    // that did not start.
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());
}

void tst_NewDialog::cleanupTestCase()
{
    // The core is stopped while the plugin manager still exists. By now cleanup() has taken the
    // suite's providers out of the pool.
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_NewDialog::cleanup()
{
    // Each provider leaves the pool before it is deleted, so the pool does not keep a dangling
    // pointer. The next test then starts without platforms, as the "none" row of platformBox()
    // expects.
    for (TestProvider *provider : qAsConst(m_providers)) {
        Modulix::PluginManager::removeObject(provider);
        delete provider;
    }
    m_providers.clear();
}

// The tests call this before they create and populate their dialog, so the provider is in the pool
// when the platform box is filled.
void tst_NewDialog::addProvider(const QStringList &platforms)
{
    auto provider = new TestProvider(platforms);
    m_providers.append(provider);
    Modulix::PluginManager::addObject(provider);
}

void tst_NewDialog::form()
{
    NewDialog dialog(nullptr);
    QCOMPARE(dialog.objectName(), QString("Core__Internal__NewDialog"));
    QCOMPARE(dialog.windowTitle(), QString("New Project"));
    QCOMPARE(dialog.size(), QSize(880, 520));
    QCOMPARE(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // Qt adds the context help hint to dialogs by default on some platforms, so the dialog has to
    // clear it itself.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(
        dialog.findChild<QLabel *>(QLatin1String("label"))->text(), QString("Choose a template:"));
    QVERIFY(dialog.findChild<QLabel *>(QLatin1String("imageLabel"))->text().isEmpty());
    QTreeView *categories = categoryView(dialog);
    // Compared character by character, so even a change of blanks in the style sheet has to be
    // repeated here.
    QCOMPARE(categories->styleSheet(),
        QString(" QTreeView::branch {\n         background: transparent;\n }"));
    QCOMPARE(categories->indentation(), 0);
    QVERIFY(!categories->rootIsDecorated());
    QVERIFY(!categories->itemsExpandable());
    QVERIFY(categories->isHeaderHidden());
    QCOMPARE(categories->maximumWidth(), 1000);
    QCOMPARE(
        categories->palette().color(QPalette::Active, QPalette::WindowText), QColor(97, 97, 97));
    QCOMPARE(categories->palette().color(QPalette::Disabled, QPalette::WindowText),
        QColor(120, 120, 120));
    QCOMPARE(categories->editTriggers(), QAbstractItemView::NoEditTriggers);
    QListView *templates = templatesView(dialog);
    QCOMPARE(templates->minimumHeight(), 180);
    QCOMPARE(templates->iconSize(), QSize(22, 22));
    QCOMPARE(templates->selectionBehavior(), QAbstractItemView::SelectRows);
    auto description = dialog.findChild<QTextBrowser *>(QLatin1String("templateDescription"));
    QCOMPARE(description->focusPolicy(), Qt::NoFocus);
    QCOMPARE(description->frameShape(), QFrame::NoFrame);
    QPushButton *ok = okButton(dialog);
    QCOMPARE(ok->text(), QString("&Choose..."));
    QVERIFY(ok->isDefault());
    // Both standard buttons must exist. Cancel is looked up for presence, while Ok above is also
    // checked for its text and for being the default.
    QVERIFY(dialog.findChild<QDialogButtonBox *>(QLatin1String("buttonBox"))
                ->button(QDialogButtonBox::Cancel));
    QVERIFY(dialog.findChild<QComboBox *>(QLatin1String("comboBox")));
}

void tst_NewDialog::firstRunSelectsFirstCategory()
{
    TestWizard a(IWizard::FileWizard, "A", "a1");
    TestWizard b(IWizard::FileWizard, "B", "b1");
    TestWizard p(IWizard::ProjectWizard, "P", "p1");
    NewDialog dialog(nullptr);
    // The project wizard is handed over last and still provides the selected category, because the
    // Projects group stands above Files and Classes. The selection lands on a category, not on the
    // group row.
    dialog.populateWizards({ &b, &a, &p });
    QString current;
    QStringList templates;
    // Results are stored here and compared after the dialog has closed. A failing QCOMPARE returns
    // from the function it stands in, which inside the lambda would be the lambda and not the
    // test.
    choose(dialog, [&](NewDialog &d) {
        current = currentCategory(d);
        templates = templateNames(d);
    });
    QCOMPARE(current, QString("  P"));
    QCOMPARE(templates, QStringList { "p1" });
}

void tst_NewDialog::groupedAndSorted()
{
    // Categories by identifier, whatever their texts; templates by id; the category's text
    // from the first wizard filed in it.
    TestWizard by(IWizard::FileWizard, "B", "y", FeatureSet(), "Alpha");
    TestWizard bx(IWizard::FileWizard, "B", "x", FeatureSet(), "Alpha first");
    TestWizard ay(IWizard::FileWizard, "A", "y", FeatureSet(), "Zeta");
    TestWizard ax(IWizard::FileWizard, "A", "x", FeatureSet(), "Zeta first");
    TestWizard project(IWizard::ProjectWizard, "A", "p", FeatureSet(), "Zeta projects");
    TestWizard cls(IWizard::ClassWizard, "C", "c");
    NewDialog dialog(nullptr);
    // In category B the wizard y is handed over before x, but x sorts first. The category is
    // therefore called "Alpha first" and not "Alpha".
    dialog.populateWizards({ &by, &bx, &ay, &ax, &project, &cls });
    // The order follows the identifiers A, B, C although "Zeta first" sorts after "Alpha first" as
    // text. Identifier A occurs in both groups and stays a separate category in each; the class
    // wizard shares the group of the file wizards.
    QCOMPARE(categoryLines(dialog),
        (QStringList { "Projects", "Projects/  Zeta projects", "Files and Classes",
            "Files and Classes/  Zeta first", "Files and Classes/  Alpha first",
            "Files and Classes/  C" }));
    QStringList inA;
    QStringList inB;
    choose(dialog, [&](NewDialog &d) {
        selectCategory(d, "  Zeta first");
        inA = templateNames(d);
        selectCategory(d, "  Alpha first");
        inB = templateNames(d);
    });
    QCOMPARE(inA, (QStringList { "x", "y" }));
    QCOMPARE(inB, (QStringList { "x", "y" }));
}

void tst_NewDialog::groupsWithoutWizards()
{
    TestWizard file(IWizard::FileWizard, "A", "a");
    NewDialog onlyFiles(nullptr);
    onlyFiles.populateWizards({ &file });
    // The two groups differ when empty: Projects is left out without a project wizard, whereas
    // Files and Classes is listed below even with nothing in it.
    QCOMPARE(
        categoryLines(onlyFiles), (QStringList { "Files and Classes", "Files and Classes/  A" }));

    TestWizard project(IWizard::ProjectWizard, "P", "p");
    NewDialog onlyProjects(nullptr);
    onlyProjects.populateWizards({ &project });
    QCOMPARE(categoryLines(onlyProjects),
        (QStringList { "Projects", "Projects/  P", "Files and Classes" }));
}

void tst_NewDialog::remembersLastCategory()
{
    TestWizard a(IWizard::FileWizard, "A", "a");
    TestWizard b(IWizard::FileWizard, "B", "b");
    TestWizard c(IWizard::FileWizard, "C", "c");
    // The first pass selects B and rejects, the second selects C and accepts. Both must be
    // remembered, so the category is kept however the dialog ends.
    for (const bool accept : { false, true }) {
        NewDialog dialog(nullptr);
        dialog.populateWizards({ &a, &b, &c });
        IWizard *chosen = choose(dialog, [&](NewDialog &d) {
            selectCategory(d, accept ? "  C" : "  B");
            if (accept)
                okButton(d)->click();
        });
        // The cast gives both operands the type IWizard *, which QCOMPARE needs to compare them.
        QCOMPARE(chosen, accept ? static_cast<IWizard *>(&c) : nullptr);
        NewDialog next(nullptr);
        next.populateWizards({ &a, &b, &c });
        QString current;
        // The second dialog selects nothing itself, so what is current when it opens is the
        // remembered category.
        choose(next, [&](NewDialog &d) { current = currentCategory(d); });
        QCOMPARE(current, QString(accept ? "  C" : "  B"));
    }
    // A remembered category that is gone: the first one.
    NewDialog without(nullptr);
    // C is the remembered category at this point, and no wizard here is filed under it.
    without.populateWizards({ &a, &b });
    QString current;
    choose(without, [&](NewDialog &d) { current = currentCategory(d); });
    QCOMPARE(current, QString("  A"));
}

void tst_NewDialog::platformBox_data()
{
    QTest::addColumn<QStringList>("platforms");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("selected");
    QTest::newRow("none") << QStringList() << QStringList { "All Templates" } << false << "";
    // A single platform leaves nothing to choose: "All Templates" is dropped, the box is disabled
    // and the platform is preselected.
    QTest::newRow("one") << QStringList { "one" } << QStringList { "Board one Templates" } << false
                         << "one";
    // With several platforms the first entry stands for all of them, and its platform is the empty
    // string.
    QTest::newRow("two") << QStringList { "one",
        "two" } << QStringList { "All Templates", "Board one Templates", "Board two Templates" }
                         << true << "";
}

void tst_NewDialog::platformBox()
{
    QFETCH(QStringList, platforms);
    QFETCH(QStringList, entries);
    QFETCH(bool, enabled);
    QFETCH(QString, selected);
    // The "none" row runs with no provider in the pool at all, rather than with one that offers an
    // empty list.
    if (!platforms.isEmpty())
        addProvider(platforms);
    TestWizard a(IWizard::FileWizard, "A", "a");
    NewDialog dialog(nullptr);
    dialog.populateWizards({ &a });
    // The dialog is not run here: populateWizards alone has to fill the box and settle the
    // selected platform.
    auto box = dialog.findChild<QComboBox *>(QLatin1String("comboBox"));
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    QCOMPARE(texts, entries);
    QCOMPARE(box->isEnabled(), enabled);
    QCOMPARE(dialog.selectedPlatform(), selected);
}

void tst_NewDialog::platformNarrowsTemplates()
{
    addProvider({ "one", "two" });
    TestWizard forOne(IWizard::FileWizard, "A", "a-one", needs("one"));
    TestWizard forTwo(IWizard::FileWizard, "A", "a-two", needs("two"));
    TestWizard forAll(IWizard::FileWizard, "A", "a-all");
    TestWizard onlyTwo(IWizard::FileWizard, "B", "b-two", needs("two"));
    // Not available for the first entry's platform: never filed.
    TestWizard never(IWizard::FileWizard, "A", "a-never", needs("three"));
    NewDialog dialog(nullptr);
    dialog.populateWizards({ &forOne, &forTwo, &forAll, &onlyTwo, &never });
    QStringList all;
    QStringList one;
    QStringList bOnOne;
    QString platform;
    // Starts as true, the opposite of what is expected, so the test cannot pass if the action did
    // not get this far.
    bool okOnEmpty = true;
    choose(dialog, [&](NewDialog &d) {
        selectCategory(d, "  A");
        all = templateNames(d);
        // Index 1 is "Board one Templates"; index 0 is "All Templates". The category is not
        // selected again, so the list read below must have been narrowed by the platform change
        // alone.
        d.findChild<QComboBox *>(QLatin1String("comboBox"))->setCurrentIndex(1);
        platform = d.selectedPlatform();
        one = templateNames(d);
        // Category B can still be selected on platform one, although its one wizard needs F.two.
        // Its list is then empty, and with nothing to choose the OK button must be disabled.
        selectCategory(d, "  B");
        bOnOne = templateNames(d);
        okOnEmpty = okButton(d)->isEnabled();
    });
    QCOMPARE(all, (QStringList { "a-all", "a-one", "a-two" }));
    QCOMPARE(platform, QString("one"));
    // Platform one offers F.one, so a-two drops out. a-all requires nothing and stays on every
    // platform.
    QCOMPARE(one, (QStringList { "a-all", "a-one" }));
    QVERIFY(bOnOne.isEmpty());
    QVERIFY(!okOnEmpty);
}

void tst_NewDialog::descriptions_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("independent");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain lines") << "first line\nsecond line" << false
                                 << "first line\nsecond line\n\nSupported Platforms: Board one "
                                    "Board two";
    // Text that is already markup is passed on as it is, so the newline inside the paragraph is
    // mere white space and shows as a blank. In the plain row above, the newline becomes a visible
    // line break.
    QTest::newRow("rich text unchanged") << "<p>rich\ntext</p>" << false
                                         << "rich text\n\n\nSupported Platforms: Board one Board "
                                            "two";
    // The flag replaces the list of supported platforms, even though two platforms are present in
    // the pool.
    QTest::newRow("platform independent") << "plain" << true << "plain\n\nPlatform independent";
}

void tst_NewDialog::descriptions()
{
    QFETCH(QString, description);
    QFETCH(bool, independent);
    QFETCH(QString, shown);
    addProvider({ "one", "two" });
    TestWizard wizard(IWizard::FileWizard, "A", "a");
    wizard.m_description = description;
    if (independent)
        wizard.m_flags = IWizard::PlatformIndependent;
    NewDialog dialog(nullptr);
    dialog.populateWizards({ &wizard });
    QString text;
    bool bold = false;
    choose(dialog, [&](NewDialog &d) {
        // Nothing is selected in this action: the only template is current as soon as the dialog
        // runs, and its description is already shown.
        text = descriptionText(d);
        QTextDocument *document
            = d.findChild<QTextBrowser *>(QLatin1String("templateDescription"))->document();
        // The found text comes back as the cursor's selection, so its character format is that of
        // the label and not of the description above it.
        QTextCursor label = document->find(
            independent ? QLatin1String("Platform independent") : QLatin1String("Supported"));
        bold = label.charFormat().fontWeight() > QFont::Normal;
    });
    QCOMPARE(text, shown);
    QVERIFY(bold);
}

void tst_NewDialog::iconsAndImage()
{
    QTemporaryDir dir;
    // The wizard hands out the path of its image, so the picture has to exist as a file; the
    // temporary directory keeps it until the test ends.
    const QString imagePath = dir.filePath("picture.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(imagePath));
    TestWizard plain(IWizard::FileWizard, "A", "a");
    TestWizard pictured(IWizard::FileWizard, "A", "b");
    pictured.m_image = imagePath;
    QPixmap own(16, 16);
    own.fill(Qt::blue);
    pictured.m_icon = QIcon(own);
    NewDialog dialog(nullptr);
    dialog.populateWizards({ &plain, &pictured });
    // Each flag starts as the opposite of the value expected at the end, so an action that did not
    // run would fail the checks.
    bool stockIcon = false;
    bool ownIcon = false;
    bool imageFirst = true;
    bool imageSecond = false;
    choose(dialog, [&](NewDialog &d) {
        QListView *view = templatesView(d);
        // The templates sort by identifier: a, with neither icon nor image, is row 0, and b, with
        // both, is row 1.
        const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
        const QModelIndex second = view->model()->index(1, 0, view->rootIndex());
        const QIcon stock(QLatin1String(":/core/images/filenew.png"));
        // QIcon has no equality operator, so both icons are rendered at 16 pixels and compared as
        // images.
        stockIcon = !stock.isNull()
            && first.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage()
                == stock.pixmap(16).toImage();
        ownIcon
            = second.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage() == own.toImage();
        auto label = d.findChild<QLabel *>(QLatin1String("imageLabel"));
        // A widget counts as visible once its window is shown, so this has to be read while the
        // dialog runs. The first template has no image and its label must stay hidden.
        imageFirst = label->isVisible();
        view->setCurrentIndex(second);
        imageSecond = label->isVisible() && !label->pixmap(Qt::ReturnByValue).isNull();
    });
    QVERIFY(stockIcon);
    QVERIFY(ownIcon);
    QVERIFY(!imageFirst);
    QVERIFY(imageSecond);
}

void tst_NewDialog::choosingAndOkButton()
{
    TestWizard a(IWizard::FileWizard, "A", "a");
    TestWizard b(IWizard::FileWizard, "A", "b");
    NewDialog dialog(nullptr);
    dialog.populateWizards({ &a, &b });
    int rowHeight = 0;
    IWizard *chosen = choose(dialog, [&](NewDialog &d) {
        rowHeight = categoryView(d)->sizeHintForRow(0);
        QListView *view = templatesView(d);
        const QModelIndex second = view->model()->index(1, 0, view->rootIndex());
        // Lays the rows out at once, so that visualRect below returns real positions for the
        // clicks instead of waiting for a delayed layout.
        view->doItemsLayout();
        // The single click makes the second template current, and the double click then accepts
        // the dialog with it, which is why b is returned.
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(second).center());
        QTest::mouseDClick(
            view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(second).center());
    });
    QCOMPARE(chosen, static_cast<IWizard *>(&b));
    QVERIFY(rowHeight >= 24);

    // Keys: the dialog is accepted by its default button.
    NewDialog again(nullptr);
    again.populateWizards({ &a, &b });
    // Return goes to the dialog itself and triggers its default button. The result is a, although
    // b was chosen in the dialog before: the category is remembered, the template is not.
    chosen = choose(again, [&](NewDialog &d) { QTest::keyClick(&d, Qt::Key_Return); });
    QCOMPARE(chosen, static_cast<IWizard *>(&a));
}

QTEST_MAIN(tst_NewDialog)

#include "tst_newdialog.moc"
