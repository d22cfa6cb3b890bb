// The "General" options page: the language list built from translation files, the language
// setting with its restart notice, and the values handed to the style helper and the editor
// manager. The page reaches process-wide singletons (core interface, editor manager, style
// helper), so this suite has its own executable.

#include <core/dialogs/settingsdialog.h>
#include <core/editormanager/editormanager.h>
#include <core/generalsettings.h>
#include <core/icore.h>
#include <modulix/pluginmanager.h>
#include <utils/qtcolorbutton.h>
#include <utils/stylehelper.h>

#include <modaldialoganswerer.h>
#include <temporarysettings.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

namespace {

// Tests store a language under this key before the page is built, and init removes it, so no row
// sees the value left by the row before.
const char languageKey[] = "General/OverrideLanguage";

// Holds copies of what a message box showed, because the box is closed right after it was recorded
// and can't be asked later.
struct SeenMessageBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Answers every message box that opens while it exists with OK and remembers what it showed.
class MessageBoxWatcher : public QObject
{
public:
    MessageBoxWatcher()
    {
        // A modal box blocks the code that opened it but runs its own event loop, so this timer
        // goes on firing and can answer from inside that call.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The cast gives null when no modal widget is active or when it is another kind of
            // dialog. The options dialog is therefore left alone, and the next tick looks again.
            if (!box || !box->isVisible())
                return;
            QMessageBox::StandardButtons buttons;
            for (QAbstractButton *b : box->buttons())
                buttons |= box->standardButton(b);
            // Recorded before the click, since the click ends the box's event loop and its owner
            // may then destroy it.
            seen.append({ box->windowTitle(), box->text(), box->icon(), buttons });
            // A box without an OK button is rejected instead, so the blocked caller gets control
            // back either way.
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        });
        m_timer.start(5);
    }

    QList<SeenMessageBox> seen;

private:
    QTimer m_timer;
};

QString translationsPath()
{
    return ICore::resourcePath() + QLatin1String("/translations");
}

// The widget of the form with the given object name.
template <typename T> T *formWidget(QWidget *page, const char *name)
{
    // The search goes through all descendants and needs both the name and the type T to fit;
    // otherwise the result is null.
    return page->findChild<T *>(QLatin1String(name));
}

// Runs the options dialog on the pooled page, then takes the page out of the pool again and
// lets the dialog's deferred deletions happen. Whether settings were applied.
bool execOnGeneralPage(GeneralSettings *page)
{
    // The ids name the category and the page to open on. The page has to be in the plugin
    // manager's pool by now, which both callers see to.
    SettingsDialog *dialog = SettingsDialog::sharedInstance(
        nullptr, QLatin1String("A.Core"), QLatin1String("A.General"));
    // Returns once the dialog was closed, so the handler that closes it must be registered with
    // answerNextModalDialog before this function is called.
    const bool applied = dialog->execOrWait();
    // The page is a local variable of the calling test; the pool must not keep a pointer to it
    // after that test returns.
    Modulix::PluginManager::removeObject(page);
    // No event loop runs between test steps at this level, so deletions asked for with deleteLater
    // would stay pending. A null receiver means the events of all objects, and they are handled
    // here while the page still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return applied;
}

} // namespace

// The settings, core and editor manager live for the whole suite, so values set on the editor
// manager or the style helper carry over from test to test. The translations directory, stored
// language, parent widget and message watcher are renewed by init for each test row.
class tst_GeneralSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void optionsDialogShowsForm();
    void languageList_data();
    void languageList();
    void applyStoresLanguage_data();
    void applyStoresLanguage();
    void pageShowsCurrentValues();
    void applyHandsValuesOver_data();
    void applyHandsValuesOver();
    void resetColorChangesOnlyTheButton();
    void autoSaveControls();
    void searchKeywords_data();
    void searchKeywords();
    void searchIgnoresAcceleratorMarks();

private:
    // Writes veltranix_<locale>.qm (and the others named) with lrelease.
    bool makeQm(const QString &fileName, const QString &language,
        const QList<QPair<QString, QString>> &messages = {});
    QWidget *createPage(GeneralSettings &page);

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    ICore *m_core = nullptr;
    EditorManager *m_editorManager = nullptr;
    // Takes the .ts sources, and .qm files that should stay out of the page's language list.
    QTemporaryDir m_work;
    QWidget *m_parent = nullptr;
    // Answers every message box, so a stray one fails the test instead of blocking it.
    MessageBoxWatcher *m_messages = nullptr;
    // Set by a test that checks the message count itself; init puts it back to false.
    bool m_messagesExpected = false;
};

void tst_GeneralSettings::initTestCase()
{
    // The suite rewrites the translations directory below the resource path; make sure that is
    // the private one the build gives this executable.
    const QString dataHome = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME"));
    // The slash is part of the compared prefix: with a data home of /t/data, the path /t/data/app
    // passes while /t/data2/app does not.
    if (dataHome.isEmpty() || !ICore::resourcePath().startsWith(dataHome + QLatin1Char('/')))
        QSKIP("run through ctest: the resource path must lie in the test's own data home");
    QVERIFY(m_work.isValid());
    // The temporary settings come before the core and are released after it, so they are in place
    // for as long as the core exists.
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_core = new ICore(nullptr);
    m_editorManager = new EditorManager(nullptr);
}

void tst_GeneralSettings::cleanupTestCase()
{
    // Reverse order of creation. Deleting a null pointer does nothing, so this also works when
    // initTestCase stopped before both objects were made.
    delete m_editorManager;
    delete m_core;
    m_settings.reset();
    QDir(translationsPath()).removeRecursively();
}

void tst_GeneralSettings::init()
{
    // The language list is compared as a whole, so one file left by an earlier row would add an
    // entry. The directory must exist again afterwards because makeQm does not create it.
    QDir(translationsPath()).removeRecursively();
    QVERIFY(QDir().mkpath(translationsPath()));
    ICore::settings()->remove(QLatin1String(languageKey));
    m_parent = new QWidget;
    // A new watcher per test starts with an empty list, which lets tests and cleanup compare plain
    // totals.
    m_messages = new MessageBoxWatcher;
    m_messagesExpected = false;
}

void tst_GeneralSettings::cleanup()
{
    // The forms are built with this widget as parent. Deleting it here, not in the tests, also
    // covers a test that returned early at a failed check.
    delete m_parent;
    m_parent = nullptr;
    // The count is taken before the watcher goes, and it is compared last because a failing
    // QCOMPARE returns at once and would skip the remaining deletions.
    const int messages = m_messages->seen.size();
    delete m_messages;
    m_messages = nullptr;
    if (!m_messagesExpected)
        QCOMPARE(messages, 0);
}

bool tst_GeneralSettings::makeQm(const QString &fileName, const QString &language,
    const QList<QPair<QString, QString>> &messages)
{
    const QString lrelease = QLatin1String(VX_LRELEASE);
    if (lrelease.isEmpty() || !QFileInfo(lrelease).isExecutable()) {
        qWarning("lrelease not found");
        // The caller decides what a false result means: the language tests fail on it, while the
        // accelerator test skips.
        return false;
    }
    QList<QPair<QString, QString>> all = messages;
    // Without messages of its own, the file gets a single one, "General" translated as the
    // language code. Those tests go by the file name and never load the content.
    if (all.isEmpty())
        all.append({ QLatin1String("General"), language });
    // Qt looks a translation up by context and source text, so this context name has to be the one
    // the page's strings are translated under.
    QString ts = QString::fromLatin1("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                     "<TS version=\"2.1\" language=\"%1\">\n<context>\n"
                                     "<name>Core::Internal::GeneralSettings</name>\n")
                     .arg(language);
    for (const auto &m : all) {
        // Escaping keeps the XML well formed: the ampersand in "Fa&rbe:" is written as an entity
        // and read back by lrelease as a plain ampersand. Passing both strings to one arg call
        // keeps a percent sign in the first from being taken for a placeholder.
        ts += QString::fromLatin1("<message><source>%1</source><translation>%2</translation>"
                                  "</message>\n")
                  .arg(m.first.toHtmlEscaped(), m.second.toHtmlEscaped());
    }
    ts += QLatin1String("</context>\n</TS>\n");
    // Only the last part of the name is used: "veltranix_de.qm" gives "veltranix_de.qm.ts" in the
    // work directory, so the source never lies among the translations.
    const QString tsPath = m_work.filePath(QFileInfo(fileName).fileName() + QLatin1String(".ts"));
    QFile tsFile(tsPath);
    if (!tsFile.open(QIODevice::WriteOnly) || tsFile.write(ts.toUtf8()) < 0)
        return false;
    // Closing flushes the buffered text, which lrelease would otherwise find missing or cut off.
    tsFile.close();

    // A bare name goes into the directory the page scans. A name with a slash is used as it
    // stands, which lets a test make a file the page does not list.
    const QString qmPath = fileName.contains(QLatin1Char('/'))
        ? fileName
        : translationsPath() + QLatin1Char('/') + fileName;
    QProcess proc;
    proc.start(lrelease, { QLatin1String("-silent"), tsPath, QLatin1String("-qm"), qmPath });
    // The wait fails when the program could not start or needs more than 30 seconds. The exit code
    // only has a meaning after a normal exit, hence the check of the status before it.
    if (!proc.waitForFinished(30000) || proc.exitStatus() != QProcess::NormalExit
        || proc.exitCode() != 0) {
        qWarning("lrelease failed: %s", proc.readAllStandardError().constData());
        return false;
    }
    return QFileInfo::exists(qmPath);
}

QWidget *tst_GeneralSettings::createPage(GeneralSettings &page)
{
    return page.createPage(m_parent);
}

void tst_GeneralSettings::optionsDialogShowsForm()
{
    GeneralSettings page;
    Modulix::PluginManager::addObject(&page);

    QString header;
    bool formFound = false;
    bool extrasHidden = false;
    QString tabText;
    // The handler runs while execOnGeneralPage blocks, and it only collects values. A failing
    // QVERIFY in here would return from the lambda alone and leave the dialog open, so the checks
    // follow after the dialog has closed.
    TestKit::answerNextModalDialog([&](QWidget *w) {
        auto dialog = qobject_cast<SettingsDialog *>(w);
        // An unexpected modal window is closed so that the test does not hang; formFound then
        // stays false and the test fails.
        if (!dialog) {
            w->close();
            return;
        }
        // The category header is recognised by its bold font. If several labels are bold, the last
        // one found counts.
        for (QLabel *l : dialog->findChildren<QLabel *>()) {
            if (l->font().bold())
                header = l->text();
        }
        auto tabs = dialog->findChild<QTabWidget *>();
        if (tabs)
            tabText = tabs->tabText(tabs->currentIndex());
        // The form's object name is the qualified class name with each "::" written as two
        // underscores.
        QWidget *form
            = dialog->findChild<QWidget *>(QLatin1String("Core__Internal__GeneralSettings"));
        formFound = form && form->isVisible();
        if (form) {
            extrasHidden = true;
            for (const char *name : { "terminalLabel", "terminalEdit", "resetTerminalButton",
                     "externalFileBrowserLabel", "externalFileBrowserEdit",
                     "resetFileBrowserButton", "helpExternalFileBrowserButton" }) {
                QWidget *child = form->findChild<QWidget *>(QLatin1String(name));
                // A missing child counts as a failure too, so a renamed widget cannot pass for a
                // hidden one.
                extrasHidden = extrasHidden && child && !child->isVisible();
            }
            // Children of an unshown form all report themselves as not visible. One label that
            // must be visible proves that the others are hidden individually.
            extrasHidden = extrasHidden
                && form->findChild<QWidget *>(QLatin1String("modifiedLabel"))->isVisible();
        }
        // Closing by reject makes execOnGeneralPage report that nothing was applied.
        dialog->reject();
    });
    const bool applied = execOnGeneralPage(&page);

    QVERIFY(!applied);
    QCOMPARE(header, QLatin1String("Environment"));
    QCOMPARE(tabText, QLatin1String("General"));
    QVERIFY(formFound);
    QVERIFY(extrasHidden);
}

void tst_GeneralSettings::languageList_data()
{
    QTest::addColumn<QStringList>("files"); // in the translations directory
    QTest::addColumn<QString>("stored"); // "-" for no stored value
    QTest::addColumn<QStringList>("expectedTexts");
    QTest::addColumn<QStringList>("expectedData");
    QTest::addColumn<int>("expectedCurrent");

    const QString sys = QLatin1String("<System Language>");
    const QString en = QLatin1String("English");

    QTest::newRow("no files, nothing stored")
        << QStringList() << "-" << QStringList { sys, en } << QStringList { "", "C" } << 0;
    // The item data is what gets compared with the stored value: "C" stands for English, and the
    // empty string for the system language. With "C" stored the second entry, index 1, is current.
    QTest::newRow("no files, English stored")
        << QStringList() << "C" << QStringList { sys, en } << QStringList { "", "C" } << 1;
    // Qt's own German file is installed; Esperanto has its Qt file beside ours; Afrikaans has
    // none anywhere and is not offered.
    QTest::newRow("offered by Qt file location")
        << QStringList { "veltranix_de.qm", "veltranix_af.qm", "veltranix_eo.qm", "qt_eo.qm" }
        << "eo" << QStringList { sys, en, "German", "Esperanto" }
        << QStringList { "", "C", "de", "eo" } << 3;
    // The file name sorts de before zh_CN, although the files are given the other way round and
    // "Chinese" would come before "German" by text. The data keeps the country, the shown text
    // does not.
    QTest::newRow("locale with country, sorted by file name")
        << QStringList { "veltranix_zh_CN.qm", "veltranix_de.qm" } << "zh_CN"
        << QStringList { sys, en, "German", "Chinese" } << QStringList { "", "C", "de", "zh_CN" }
        << 3;
    // No entry has "fr" as its data, so the selection falls back to index 0, the system language.
    QTest::newRow("stored language whose files are gone")
        << QStringList { "veltranix_de.qm" } << "fr" << QStringList { sys, en, "German" }
        << QStringList { "", "C", "de" } << 0;
    // The first name has the wrong prefix, the second is a Qt file without one of ours beside it,
    // and the third has no locale. German is thus not offered, and the stored "de" falls back to
    // index 0.
    QTest::newRow("other files ignored")
        << QStringList { "other_de.qm", "qt_de.qm", "veltranix.qm" } << "de"
        << QStringList { sys, en } << QStringList { "", "C" } << 0;
}

void tst_GeneralSettings::languageList()
{
    QFETCH(QStringList, files);
    QFETCH(QString, stored);
    QFETCH(QStringList, expectedTexts);
    QFETCH(QStringList, expectedData);
    QFETCH(int, expectedCurrent);

    // The expected lists depend on what the Qt installation has: German and Chinese must be there,
    // Esperanto and Afrikaans must not. Any other installation says nothing about the page, so the
    // test is skipped.
    const QString qtDir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(qtDir + QLatin1String("/qt_de.qm"))
        || !QFileInfo::exists(qtDir + QLatin1String("/qt_zh_CN.qm"))) {
        QSKIP("Qt's German and Chinese translations are not installed");
    }
    if (QFileInfo::exists(qtDir + QLatin1String("/qt_eo.qm"))
        || QFileInfo::exists(qtDir + QLatin1String("/qt_af.qm"))) {
        QSKIP("Qt's translations unexpectedly include Esperanto or Afrikaans");
    }
    // The language is the part from the first underscore to the first dot after it:
    // "veltranix_zh_CN.qm" gives "zh_CN.qm" and then "zh_CN". For "veltranix.qm" it is empty.
    for (const QString &file : files)
        QVERIFY2(makeQm(file, file.section(QLatin1Char('_'), 1).section(QLatin1Char('.'), 0, 0)),
            qPrintable(file));
    // Has to happen before createPage, because the form selects its current language while it is
    // built.
    if (stored != QLatin1String("-"))
        ICore::settings()->setValue(QLatin1String(languageKey), stored);

    GeneralSettings page;
    QWidget *w = createPage(page);
    auto box = formWidget<QComboBox>(w, "languageBox");
    QVERIFY(box);
    QStringList texts;
    QStringList data;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
        data << box->itemData(i).toString();
    }
    QCOMPARE(texts, expectedTexts);
    QCOMPARE(data, expectedData);
    QCOMPARE(box->currentIndex(), expectedCurrent);
    page.finish();
}

void tst_GeneralSettings::applyStoresLanguage_data()
{
    QTest::addColumn<QString>("stored"); // "-" for no stored value
    QTest::addColumn<QString>("choice"); // item data to select; "-" keeps the current entry
    QTest::addColumn<bool>("restartMessage");
    QTest::addColumn<QString>("storedAfter");

    // Choosing the system language is stored as the absence of the key, so "-" is also the
    // expected result here, not an empty string.
    QTest::newRow("system stays system") << "-"
                                         << "" << false << "-";
    QTest::newRow("English stays English") << "C"
                                           << "C" << false << "C";
    QTest::newRow("system to German") << "-"
                                      << "de" << true << "de";
    QTest::newRow("German to English") << "de"
                                       << "C" << true << "C";
    QTest::newRow("German to system removes the key") << "de"
                                                      << "" << true << "-";
    // With "fr" stored and no such entry, the box stands on the system language without the user
    // touching it. Applying that differs from "fr", so the notice appears and the key is removed.
    QTest::newRow("gone language is dropped") << "fr"
                                              << "-" << true << "-";
}

void tst_GeneralSettings::applyStoresLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, choice);
    QFETCH(bool, restartMessage);
    QFETCH(QString, storedAfter);

    if (!QFileInfo::exists(
            QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QLatin1String("/qt_de.qm"))) {
        QSKIP("Qt's German translation is not installed");
    }
    QVERIFY(makeQm(QLatin1String("veltranix_de.qm"), QLatin1String("de")));
    QSettings *settings = ICore::settings();
    if (stored != QLatin1String("-"))
        settings->setValue(QLatin1String(languageKey), stored);

    GeneralSettings page;
    QWidget *w = createPage(page);
    auto box = formWidget<QComboBox>(w, "languageBox");
    if (choice != QLatin1String("-")) {
        // Entries are found by their data, which stays the same whatever text or position they
        // have; -1 would mean that the language is not offered.
        const int index = box->findData(choice);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
    }

    // Set before apply so that cleanup leaves the count to the checks below.
    m_messagesExpected = true;
    page.apply();
    // No event loop runs between apply and this line, so the notice must have been shown and
    // answered inside apply.
    QCOMPARE(m_messages->seen.size(), restartMessage ? 1 : 0);
    if (restartMessage) {
        // From here to the end of the block, box means the recorded message and hides the combo
        // box of the same name.
        const SeenMessageBox &box = m_messages->seen.first();
        QCOMPARE(box.title, QLatin1String("Restart required"));
        QCOMPARE(box.text,
            QLatin1String("The language change will take effect after a restart of "
                          "Veltranix."));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    // Asking for the key itself tells a removed setting from an empty one; value() would read as
    // an empty string in both cases.
    if (storedAfter == QLatin1String("-"))
        QVERIFY(!settings->contains(QLatin1String(languageKey)));
    else
        QCOMPARE(settings->value(QLatin1String(languageKey)).toString(), storedAfter);

    // Applying the same choice again is no change.
    page.apply();
    // The list holds both applies together, so an unchanged total means that the second one opened
    // no box.
    QCOMPARE(m_messages->seen.size(), restartMessage ? 1 : 0);
    page.finish();
}

void tst_GeneralSettings::pageShowsCurrentValues()
{
    const QColor color(0x12, 0x34, 0x56);
    Utils::StyleHelper::setBaseColor(color);
    m_editorManager->setReloadSetting(IDocument::IgnoreExternalChanges);
    m_editorManager->setAutoSaveEnabled(false);
    m_editorManager->setAutoSaveInterval(17);

    GeneralSettings page;
    QWidget *w = createPage(page);
    QCOMPARE(formWidget<Utils::QtColorButton>(w, "colorButton")->color(), color);
    // The entries are in the order of the editor manager's reload values, so the index is the
    // value itself; ignoring external changes is 2.
    QCOMPARE(formWidget<QComboBox>(w, "reloadBehavior")->currentIndex(), 2);
    QVERIFY(!formWidget<QCheckBox>(w, "autoSaveCheckBox")->isChecked());
    auto interval = formWidget<QSpinBox>(w, "autoSaveInterval");
    QCOMPARE(interval->value(), 17);
    // Turning auto-save off disables the field but still shows the stored 17, so the interval is
    // not lost.
    QVERIFY(!interval->isEnabled());
    page.finish();

    // A later dialog builds a new form from the values of that time.
    m_editorManager->setAutoSaveEnabled(true);
    w = createPage(page);
    QVERIFY(formWidget<QCheckBox>(w, "autoSaveCheckBox")->isChecked());
    QVERIFY(formWidget<QSpinBox>(w, "autoSaveInterval")->isEnabled());
    page.finish();
}

void tst_GeneralSettings::applyHandsValuesOver_data()
{
    QTest::addColumn<int>("reload");
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QColor>("color");

    // An interval of 1 is the lowest the spin box accepts, as autoSaveControls shows.
    QTest::newRow("always ask") << 0 << true << 1 << QColor(Qt::red);
    QTest::newRow("reload unchanged") << 1 << false << 30 << QColor(0x20, 0x80, 0x40);
    QTest::newRow("ignore") << 2 << true << 99 << QColor(0x66, 0x66, 0x66);
}

void tst_GeneralSettings::applyHandsValuesOver()
{
    QFETCH(int, reload);
    QFETCH(bool, autoSave);
    QFETCH(int, interval);
    QFETCH(QColor, color);

    // Auto-save, interval and colour start at values that differ from the row's, so finding the
    // row's values later proves that apply wrote them. That is why the interval starts at 5 for
    // the row with 1, and at 1 for the others.
    m_editorManager->setReloadSetting(IDocument::AskEveryTime);
    m_editorManager->setAutoSaveEnabled(!autoSave);
    m_editorManager->setAutoSaveInterval(interval == 1 ? 5 : 1);
    Utils::StyleHelper::setBaseColor(QColor(Qt::blue));

    GeneralSettings page;
    QWidget *w = createPage(page);
    // Changing the controls alone changes nothing.
    formWidget<QComboBox>(w, "reloadBehavior")->setCurrentIndex(reload);
    formWidget<QCheckBox>(w, "autoSaveCheckBox")->setChecked(autoSave);
    formWidget<QSpinBox>(w, "autoSaveInterval")->setValue(interval);
    formWidget<Utils::QtColorButton>(w, "colorButton")->setColor(color);
    // Still the starting values: the page writes nothing until apply, which is what makes
    // cancelling the dialog possible.
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), QColor(Qt::blue));
    QCOMPARE(m_editorManager->autoSaveEnabled(), !autoSave);

    page.apply();
    QCOMPARE(int(m_editorManager->reloadSetting()), reload);
    QCOMPARE(m_editorManager->autoSaveEnabled(), autoSave);
    QCOMPARE(m_editorManager->autoSaveInterval(), interval);
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), color);
    page.finish();

    // After the dialog closed, apply has no form to read and changes nothing.
    m_editorManager->setReloadSetting(IDocument::AskEveryTime);
    Utils::StyleHelper::setBaseColor(QColor(Qt::blue));
    page.apply();
    QCOMPARE(m_editorManager->reloadSetting(), IDocument::AskEveryTime);
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), QColor(Qt::blue));
}

void tst_GeneralSettings::resetColorChangesOnlyTheButton()
{
    const QColor before(0x10, 0x70, 0xa0);
    Utils::StyleHelper::setBaseColor(before);
    GeneralSettings page;
    // This test goes through the real dialog, so it also covers leaving the page by cancel after a
    // reset.
    Modulix::PluginManager::addObject(&page);

    QColor buttonColor;
    QString resetToolTip;
    TestKit::answerNextModalDialog([&](QWidget *w) {
        auto form = w->findChild<QWidget *>(QLatin1String("Core__Internal__GeneralSettings"));
        if (form) {
            auto reset = formWidget<QPushButton>(form, "resetButton");
            resetToolTip = reset->toolTip();
            reset->click();
            // Read while the dialog is open, because the form is gone once execOnGeneralPage
            // returns.
            buttonColor = formWidget<Utils::QtColorButton>(form, "colorButton")->color();
        }
        // Runs whether or not the form was found; without it the dialog would stay open and block
        // the test.
        qobject_cast<QDialog *>(w)->reject();
    });
    const bool applied = execOnGeneralPage(&page);

    QVERIFY(!applied);
    QCOMPARE(resetToolTip, QLatin1String("Reset to default."));
    QCOMPARE(buttonColor, QColor(0x66, 0x66, 0x66));
    QCOMPARE(buttonColor.alpha(), 255);
    // Clicking reset changed the button alone, and the rejected dialog did not apply it, so the
    // style helper keeps the colour set at the start.
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), before);
}

void tst_GeneralSettings::autoSaveControls()
{
    GeneralSettings page;
    QWidget *w = createPage(page);
    auto check = formWidget<QCheckBox>(w, "autoSaveCheckBox");
    auto interval = formWidget<QSpinBox>(w, "autoSaveInterval");
    // Switching on, off and on again reaches both states whatever the earlier tests left in the
    // editor manager.
    check->setChecked(true);
    QVERIFY(interval->isEnabled());
    check->setChecked(false);
    QVERIFY(!interval->isEnabled());
    check->setChecked(true);
    QVERIFY(interval->isEnabled());

    // The spin box clamps to its range: 0 is below the minimum and becomes 1.
    interval->setValue(0);
    QCOMPARE(interval->value(), 1);
    QCOMPARE(interval->suffix(), QLatin1String("min"));
    QVERIFY(!formWidget<Utils::QtColorButton>(w, "colorButton")->isAlphaAllowed());
    page.finish();
}

void tst_GeneralSettings::searchKeywords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    // A label that is hidden on this platform can still be found by the search.
    QTest::newRow("hidden terminal row") << "Terminal" << true;
    QTest::newRow("any case") << "tERMINAL" << true;
    QTest::newRow("group title") << "user interface" << true;
    QTest::newRow("colour label") << "Color" << true;
    QTest::newRow("language label") << "Language:" << true;
    QTest::newRow("system group") << "System" << true;
    QTest::newRow("modified label") << "externally modified" << true;
    // The keywords are joined into one text with a space between them, so "Color:" followed by
    // "Language:" also matches a search that runs across the two.
    QTest::newRow("across two labels") << "Color: Language" << true;
    // The keywords are a chosen set of the form's texts; a control outside that set is not found
    // by its text.
    QTest::newRow("not among the keywords") << "Auto-save" << false;
    QTest::newRow("file browser label is not a keyword") << "file browser" << false;
    QTest::newRow("unrelated") << "Keyboard" << false;
}

void tst_GeneralSettings::searchKeywords()
{
    QFETCH(QString, text);
    QFETCH(bool, matches);

    GeneralSettings page;
    // Nothing is known about the contents before the page was built.
    QVERIFY(!page.matches(text));
    createPage(page);
    page.finish();
    // Asked after finish, so the keywords have to outlive the form they were read from.
    QCOMPARE(page.matches(text), matches);
}

void tst_GeneralSettings::searchIgnoresAcceleratorMarks()
{
    // The full path keeps this file in the work directory, out of the list of languages.
    const QString qmPath = m_work.filePath(QLatin1String("accel_de.qm"));
    if (!makeQm(qmPath, QLatin1String("de"),
            { { QLatin1String("Color:"), QLatin1String("Fa&rbe:") },
                { QLatin1String("Terminal:"), QLatin1String("&Konsole:") } })) {
        QSKIP("lrelease is not available");
    }
    QTranslator translator;
    QVERIFY(translator.load(qmPath));
    // Must be installed before createPage, since the form takes its texts at the moment it is
    // built.
    QVERIFY(QCoreApplication::installTranslator(&translator));

    GeneralSettings page;
    QWidget *w = createPage(page);
    // The label keeps its mark, which the keyboard shortcut needs; only the search text drops it.
    QCOMPARE(formWidget<QLabel>(w, "colorLabel")->text(), QLatin1String("Fa&rbe:"));
    page.finish();
    QVERIFY(page.matches(QLatin1String("Farbe")));
    QVERIFY(page.matches(QLatin1String("konsole")));
    // Marks are removed from the keywords but not from the search text, so a search that contains
    // one finds nothing here.
    QVERIFY(!page.matches(QLatin1String("&")));
    QVERIFY(!page.matches(QLatin1String("Fa&rbe")));

    // The keywords are built once per page and do not follow a language change.
    QCoreApplication::removeTranslator(&translator);
    // This second form is built without the translator, yet the page goes on matching the German
    // words collected from the first one.
    createPage(page);
    page.finish();
    QVERIFY(page.matches(QLatin1String("Farbe")));
    QVERIFY(!page.matches(QLatin1String("Color")));
}

// Creates a QApplication, which the widgets need, and runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_GeneralSettings)

#include "tst_generalsettings.moc"
