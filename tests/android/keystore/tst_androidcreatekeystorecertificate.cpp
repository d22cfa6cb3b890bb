// The dialog that creates a keystore and a certificate: its form, the password checks and the
// focus they move, the distinguished name, and keytool, both the JDK's own and a fake one.

#include <androidkit/androidfixture.h>
#include <android/androidconfigurations.h>
#include <android/androidcreatekeystorecertificate.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <temporarysettings.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <tuple>

using Android::Internal::AndroidConfigurations;
using Android::Internal::AndroidCreateKeystoreCertificate;
using Android::Internal::AndroidSettings;
using Utils::FileName;

// The tests work on the dialog through the object names of its widgets: they fill the entries,
// press Save and compare labels, focus, results and what keytool received or produced. One
// configurations object serves the whole run, while init() gives every test a new fixture and
// points the JDK setting into it; a test that needs another keytool calls useJdk() afterwards.
// Save opens further modal dialogs, so pressSave() sets up their answers before it clicks. The
// tests with the real keytool read the finished keystore back instead of trusting the dialog's
// result. These label texts are compared whole, colour markup included.
static const char tooShort[] = "<span style=\" color:#ff0000;\">Password is too short</span>";
static const char differ[] = "<span style=\" color:#ff0000;\">Passwords don't match</span>";
static const char accepted[] = "<span style=\" color:#00ff00;\">Password is ok</span>";

class tst_AndroidCreateKeystoreCertificate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void form();
    void tabOrder();
    void aliasAndCountryMasks();
    void passwordCheck_data();
    void passwordCheck();
    void showPasswordTogglesBothEntriesOfItsGroup();
    void saveMovesFocusToTheFaultyPassword_data();
    void saveMovesFocusToTheFaultyPassword();
    void emptyFieldsTakeFocusButTheFileDialogFollows();
    void distinguishedName_data();
    void distinguishedName();
    void keytoolGetsPasswordsThroughItsEnvironment();
    void keytoolFailureIsShownAndSaveRunsAgain();
    void closeRejectsAndCreatesNothing();
    void realKeytoolCreatesJksKeystore();
    void realKeytoolKeepsEachFieldAsTyped_data();
    void realKeytoolKeepsEachFieldAsTyped();
    void realKeytoolKeepsNonAsciiFieldsUnderTheCLocale_data();
    void realKeytoolKeepsNonAsciiFieldsUnderTheCLocale();

private:
    static QLineEdit *edit(QDialog &d, const char *name)
    {
        // The lookup goes by object name and gives null when there is no such line edit. Callers
        // use the result directly, so the name has to match the form exactly.
        return d.findChild<QLineEdit *>(QLatin1String(name));
    }
    static QLabel *label(QDialog &d, const char *name)
    {
        return d.findChild<QLabel *>(QLatin1String(name));
    }
    static QPushButton *saveButton(QDialog &d)
    {
        // Asking the box for its standard button avoids depending on the button's caption, which
        // may differ with style or language.
        return d.findChild<QDialogButtonBox *>(QLatin1String("buttonBox"))
            ->button(QDialogButtonBox::Save);
    }
    static void showAndActivate(QDialog &d);
    // As the user does it: types the name into the dialog's name field and accepts.
    // selectFile() would leave the field alone once it has the focus.
    static void chooseFile(QFileDialog *dialog, const QString &fileName)
    {
        // This is the object name inside Qt's own file dialog. A native platform dialog has no
        // such child widget, so the helper needs the Qt one.
        auto *nameEdit = dialog->findChild<QLineEdit *>(QLatin1String("fileNameEdit"));
        QVERIFY(nameEdit);
        nameEdit->setText(fileName);
        // QFileDialog declares accept() protected, while it is public in QDialog. The cast gives
        // access, and the virtual call still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    }
    static void fillValid(QDialog &d);
    void useJdk(const QString &jdk);
    // Presses Save; the file dialog that follows, if any, gets fileName (empty: cancelled), as
    // soon as it has set itself up.
    // Returns whether a file dialog was shown.
    // A failure box that follows is answered; errorText gets its "title|text".
    static bool pressSave(QDialog &d, const QString &fileName, QString *shownProposal = nullptr,
        QString *errorText = nullptr);
    // Creates a keystore with the real keytool, the field set to value, and compares the
    // certificate's subject with what was typed.
    void checkFieldReachesTheCertificate(
        const QString &field, const QString &value, const QByteArray &attribute);

    // The settings directory lasts from initTestCase() to cleanupTestCase(), whereas the fixture
    // is replaced before every test. Nothing that belongs to a fixture, such as a path below
    // rootPath(), may be kept for the next test.
    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::AndroidFixture> m_fixture;
    QObject m_owner;
};

void tst_AndroidCreateKeystoreCertificate::initTestCase()
{
    // The order counts: the global settings are pointed into the temporary directory before the
    // configurations object is created, so anything it takes from them at that moment comes from
    // there and not from the user's own file.
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    Modulix::PluginManager::setGlobalSettings(new QSettings(
        m_settings->path() + QLatin1String("/system/Veltranix.ini"), QSettings::IniFormat));
    AndroidConfigurations::instance(&m_owner);
}

void tst_AndroidCreateKeystoreCertificate::cleanupTestCase()
{
    // The configurations object goes while the temporary directory still exists. A QObject that is
    // deleted also leaves its parent's list of children, so m_owner does not delete it again.
    delete &AndroidConfigurations::instance();
    m_settings.reset();
}

void tst_AndroidCreateKeystoreCertificate::init()
{
    m_fixture.reset(new TestKit::AndroidFixture);
    QVERIFY(m_fixture->isValid());
    // The fixture's "jdk" directory is the default for every test. A fake tool made as
    // "jdk/bin/keytool" is therefore found without another call to useJdk().
    useJdk(m_fixture->rootPath() + QLatin1String("/jdk"));
}

void tst_AndroidCreateKeystoreCertificate::useJdk(const QString &jdk)
{
    // The settings start from their default values and are handed over as a whole, so a call
    // changes the JDK location and puts the other settings back to their defaults.
    AndroidSettings s;
    s.openJDKLocation = FileName::fromString(jdk);
    AndroidConfigurations::instance().setSettings(s);
}

void tst_AndroidCreateKeystoreCertificate::showAndActivate(QDialog &d)
{
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks and simulated keys need this wait. QVERIFY contains a plain return, hence the void
    // helper.
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

void tst_AndroidCreateKeystoreCertificate::fillValid(QDialog &d)
{
    // The form passes all password checks after this, and tests then spoil or add single entries.
    // The two passwords differ so that a mix-up shows, the name holds a comma that needs escaping,
    // and "ro" is expected to come out as "RO". Unit and state stay empty.
    edit(d, "keystorePassLineEdit")->setText(QLatin1String("storepw1"));
    edit(d, "keystoreRetypePassLineEdit")->setText(QLatin1String("storepw1"));
    edit(d, "certificatePassLineEdit")->setText(QLatin1String("keypass2"));
    edit(d, "certificateRetypePassLineEdit")->setText(QLatin1String("keypass2"));
    edit(d, "aliasNameLineEdit")->setText(QLatin1String("release"));
    edit(d, "commonNameLineEdit")->setText(QLatin1String("Doe, Jane"));
    edit(d, "organizationNameLineEdit")->setText(QLatin1String("Tavix"));
    edit(d, "localityNameLineEdit")->setText(QLatin1String("Cluj"));
    edit(d, "countryLineEdit")->setText(QLatin1String("ro"));
}

bool tst_AndroidCreateKeystoreCertificate::pressSave(
    QDialog &d, const QString &fileName, QString *shownProposal, QString *errorText)
{
    // The handlers below write to these variables by reference while click() is running. They are
    // declared ahead of the answerers, so they are destroyed after them and no handler can outlive
    // what it refers to.
    QString proposal;
    QString caption;
    QStringList filters;
    QString error;
    // keytool's failure comes as a message box once the file dialog has gone.
    std::unique_ptr<TestKit::ModalDialogAnswerer> errorBox;
    std::unique_ptr<TestKit::ModalDialogAnswerer> fileDialog(new TestKit::ModalDialogAnswerer(
        [&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            // The proposal has to be read before chooseFile() overwrites the name. value(0) gives
            // an empty string if nothing is selected, where first() would not allow an empty list.
            proposal = dialog->selectedFiles().value(0);
            // An empty name stands for the user cancelling. No answerer for an error box is set up
            // in that case, since keytool is not expected to run.
            if (fileName.isEmpty()) {
                dialog->reject();
                return;
            }
            // This answerer is made only now, when the file dialog has already been caught, and
            // before that dialog is accepted. keytool runs within the same click(), so once
            // accept() has taken effect there is no later point at which to set it up.
            errorBox.reset(new TestKit::ModalDialogAnswerer(
                [&](QWidget *box) {
                    if (auto *message = qobject_cast<QMessageBox *>(box)) {
                        error = message->windowTitle() + QLatin1Char('|') + message->text();
                        message->button(QMessageBox::Ok)->click();
                    } else {
                        // An unexpected dialog is dismissed by slot name, because its type is
                        // unknown here. Left open, it would block the nested event loop and with
                        // it the click() below. The error text stays empty then.
                        QMetaObject::invokeMethod(box, "reject");
                    }
                },
                60000));
            chooseFile(dialog, fileName);
        },
        60000));
    // click() returns after the dialogs it opened have been answered, so hasAnswered() and the
    // captured texts are final from here on.
    saveButton(d)->click();
    const bool shown = fileDialog->hasAnswered();
    // The function returns a bool, so QVERIFY with its plain return cannot be used here. A
    // mismatch is logged as a warning and does not fail the test.
    if (shown) {
        // The file dialog is the one the procedure asks with.
        if (caption != QLatin1String("Keystore file name")
            || filters != QStringList(QLatin1String("Keystore files (*.keystore *.jks)")))
            qWarning() << "unexpected file dialog" << caption << filters;
    }
    if (shownProposal)
        *shownProposal = proposal;
    // A caller that passes no errorText gets a failure as a warning in the log only. Such a test
    // has to check the dialog's result itself, since the return value just tells that a file
    // dialog came up.
    if (errorText)
        *errorText = error;
    else if (!error.isEmpty())
        qWarning() << "keytool failed:" << error;
    return shown;
}

void tst_AndroidCreateKeystoreCertificate::form()
{
    AndroidCreateKeystoreCertificate d;
    QCOMPARE(d.objectName(), QLatin1String("AndroidCreateKeystoreCertificate"));
    QCOMPARE(d.windowTitle(), QLatin1String("Create a keystore and a cetificate"));

    const QList<QPair<const char *, const char *>> groups = { { "groupBox", "Keystore" },
        { "groupBox_3", "Certificate" }, { "groupBox_2", "Certificate  Distinguished Names" } };
    // Passing the object name as the message shows which entry of the table was missing when the
    // check fails.
    for (const auto &g : groups) {
        auto *box = d.findChild<QGroupBox *>(QLatin1String(g.first));
        QVERIFY2(box, g.first);
        QCOMPARE(box->title(), QLatin1String(g.second));
    }

    const QList<QPair<const char *, const char *>> labels = { { "label", "Password:" },
        { "label_2", "Retype password:" }, { "label_11", "Alias name:" },
        { "label_12", "Keysize:" }, { "label_13", "Validity (days):" },
        { "label_17", "Password:" }, { "label_18", "Retype password:" },
        { "label_5", "First and last name:" },
        { "label_6", "Organizational unit (e.g. Fenwarra):" },
        { "label_7", "Organization (e.g. Tavix):" }, { "label_8", "City or Locality:" },
        { "label_9", "State or Province:" },
        { "label_10", "Two-letter country code for this unit (e.g. RO):" } };
    for (const auto &l : labels) {
        QLabel *w = label(d, l.first);
        QVERIFY2(w, l.first);
        QCOMPARE(w->text(), QLatin1String(l.second));
        // The mask picks out the two flags of interest, so other alignment flags on a label do not
        // matter, but both of these have to be set.
        QCOMPARE(w->alignment() & (Qt::AlignRight | Qt::AlignVCenter),
            Qt::AlignRight | Qt::AlignVCenter);
    }
    for (const char *name : { "keystoreShowPassCheckBox", "certificateShowPassCheckBox" })
        QCOMPARE(d.findChild<QCheckBox *>(QLatin1String(name))->text(),
            QLatin1String("Show password"));

    for (const char *name : { "keystorePassLineEdit", "keystoreRetypePassLineEdit",
             "certificatePassLineEdit", "certificateRetypePassLineEdit" })
        QCOMPARE(edit(d, name)->echoMode(), QLineEdit::Password);

    // Empty entries as at the start are too short, and the label says keytool's rule.
    for (const char *name : { "keystorePassInfoLabel", "certificatePassInfoLabel" }) {
        QCOMPARE(label(d, name)->text(), QLatin1String(tooShort));
        QVERIFY(label(d, name)->toolTip().contains(QLatin1String("at least 6 characters")));
    }

    auto *keySize = d.findChild<QSpinBox *>(QLatin1String("keySizeSpinBox"));
    auto *validity = d.findChild<QSpinBox *>(QLatin1String("validitySpinBox"));
    // For both spin boxes the starting value equals the minimum, so the user can raise key size
    // and validity but not go below 2048 and 10000.
    QCOMPARE(keySize->value(), 2048);
    QCOMPARE(keySize->minimum(), 2048);
    QCOMPARE(keySize->maximum(), 2097152);
    QCOMPARE(validity->value(), 10000);
    QCOMPARE(validity->minimum(), 10000);
    QCOMPARE(validity->maximum(), 100000);

    auto *buttons = d.findChild<QDialogButtonBox *>(QLatin1String("buttonBox"));
    // The comparison is for equality, so an additional standard button fails it just as a missing
    // one does.
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Save | QDialogButtonBox::Close);
    QVERIFY(d.keystorePath().isEmpty());
}

void tst_AndroidCreateKeystoreCertificate::tabOrder()
{
    AndroidCreateKeystoreCertificate d;
    showAndActivate(d);
    // The check boxes come after all entry fields, although they belong to the groups above, so
    // that tabbing through the form does not stop at them in between.
    const QStringList expected = { "keystorePassLineEdit", "keystoreRetypePassLineEdit",
        "aliasNameLineEdit", "keySizeSpinBox", "validitySpinBox", "certificatePassLineEdit",
        "certificateRetypePassLineEdit", "commonNameLineEdit", "organizationUnitLineEdit",
        "organizationNameLineEdit", "localityNameLineEdit", "stateNameLineEdit",
        "countryLineEdit", "keystoreShowPassCheckBox", "certificateShowPassCheckBox" };
    edit(d, "keystorePassLineEdit")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit(d, "keystorePassLineEdit"));
    QStringList seen = { QApplication::focusWidget()->objectName() };
    // The first name is already in the list, so fifteen expected names take fourteen Tab presses.
    // Every key goes to the widget that has the focus at that moment, which makes a wrong step
    // show up in all the names after it.
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // A spin box hands the focus to its inner line edit.
        seen << (qobject_cast<QSpinBox *>(focus->parentWidget()) ? focus->parentWidget()
                                                                    : focus)
                    ->objectName();
    }
    QCOMPARE(seen, expected);
    // One more Tab leaves the fields. The focus is then on a button, whose parent is the button
    // box; which button it is stays open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->parentWidget()->objectName(),
        QLatin1String("buttonBox"));

    // Finishing the keystore password moves on to its retype entry.
    edit(d, "keystorePassLineEdit")->setFocus();
    QTest::keyClicks(edit(d, "keystorePassLineEdit"), QLatin1String("secret"));
    // Return must be used up by the focus change. If it reached a default button as well, the
    // dialog would begin to save in the middle of typing.
    QTest::keyClick(edit(d, "keystorePassLineEdit"), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), edit(d, "keystoreRetypePassLineEdit"));
}

void tst_AndroidCreateKeystoreCertificate::aliasAndCountryMasks()
{
    AndroidCreateKeystoreCertificate d;
    showAndActivate(d);
    QLineEdit *alias = edit(d, "aliasNameLineEdit");
    alias->setFocus();
    // The digit is refused and takes no place, so the letters a to h fill the eight positions and
    // i, j and k find no room.
    QTest::keyClicks(alias, QLatin1String("ab1cdefghijk"));
    QCOMPARE(alias->text(), QLatin1String("abcdefgh"));
    QCOMPARE(d.certificateAlias(), QLatin1String("abcdefgh"));

    QLineEdit *country = edit(d, "countryLineEdit");
    country->setFocus();
    // One letter is not a complete country code, so the input is not acceptable yet. The "o" typed
    // next completes it in upper case, and "9" and "x" change nothing.
    QTest::keyClicks(country, QLatin1String("r"));
    QVERIFY(!country->hasAcceptableInput());
    QTest::keyClicks(country, QLatin1String("o9x"));
    QCOMPARE(country->text(), QLatin1String("RO"));
    QVERIFY(country->hasAcceptableInput());
}

void tst_AndroidCreateKeystoreCertificate::passwordCheck_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("retype");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("info");

    // The results are 0 for too short, 1 for different and 2 for accepted. Length is judged first:
    // "abcde" typed twice is equal and still gives 0, while "abcdef" with an empty retype entry is
    // long enough and gives 1.
    QTest::newRow("empty") << "" << "" << 0 << tooShort;
    QTest::newRow("5 characters, equal") << "abcde" << "abcde" << 0 << tooShort;
    QTest::newRow("6 characters, equal") << "abcdef" << "abcdef" << 2 << accepted;
    QTest::newRow("6 characters, retype empty") << "abcdef" << "" << 1 << differ;
    // The comparison is case-sensitive, so "abcdefg" and "abcdefG" count as different.
    QTest::newRow("differ in case") << "abcdefg" << "abcdefG" << 1 << differ;
    QTest::newRow("retype longer") << "abcdefg" << "abcdefgh" << 1 << differ;
}

void tst_AndroidCreateKeystoreCertificate::passwordCheck()
{
    QFETCH(QString, password);
    QFETCH(QString, retype);
    QFETCH(int, result);
    QFETCH(QString, info);

    // Both pairs follow the same rule, each with its own label and without touching the other.
    AndroidCreateKeystoreCertificate d;
    // setText() emits textChanged() but not textEdited(), so the label is expected to follow any
    // change of the text, not just typing. The certificate entries are still empty here, which is
    // why their label must keep the text for short passwords.
    edit(d, "keystorePassLineEdit")->setText(password);
    edit(d, "keystoreRetypePassLineEdit")->setText(retype);
    QCOMPARE(label(d, "keystorePassInfoLabel")->text(), info);
    QCOMPARE(label(d, "certificatePassInfoLabel")->text(), QLatin1String(tooShort));
    QCOMPARE(d.checkKeystorePassword(), result);

    edit(d, "certificatePassLineEdit")->setText(password);
    edit(d, "certificateRetypePassLineEdit")->setText(retype);
    QCOMPARE(label(d, "certificatePassInfoLabel")->text(), info);
    QCOMPARE(d.checkCertificatePassword(), result);
    // The getters give the first entry as it is, even in the rows where the check fails. Whoever
    // uses them has to look at the check or the dialog's result first.
    QCOMPARE(d.keystorePassword(), password);
    QCOMPARE(d.certificatePassword(), password);
}

void tst_AndroidCreateKeystoreCertificate::showPasswordTogglesBothEntriesOfItsGroup()
{
    AndroidCreateKeystoreCertificate d;
    showAndActivate(d);
    auto *keystoreBox = d.findChild<QCheckBox *>(QLatin1String("keystoreShowPassCheckBox"));
    auto *certificateBox
        = d.findChild<QCheckBox *>(QLatin1String("certificateShowPassCheckBox"));

    QTest::mouseClick(keystoreBox, Qt::LeftButton);
    QCOMPARE(edit(d, "keystorePassLineEdit")->echoMode(), QLineEdit::Normal);
    QCOMPARE(edit(d, "keystoreRetypePassLineEdit")->echoMode(), QLineEdit::Normal);
    QCOMPARE(edit(d, "certificatePassLineEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(edit(d, "certificateRetypePassLineEdit")->echoMode(), QLineEdit::Password);

    // The second box is switched on while the first is still on, and the first is then switched
    // off alone. That order would expose one switch shared by both groups.
    QTest::mouseClick(certificateBox, Qt::LeftButton);
    QCOMPARE(edit(d, "certificatePassLineEdit")->echoMode(), QLineEdit::Normal);
    QCOMPARE(edit(d, "certificateRetypePassLineEdit")->echoMode(), QLineEdit::Normal);

    QTest::mouseClick(keystoreBox, Qt::LeftButton);
    QCOMPARE(edit(d, "keystorePassLineEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(edit(d, "keystoreRetypePassLineEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(edit(d, "certificatePassLineEdit")->echoMode(), QLineEdit::Normal);
}

void tst_AndroidCreateKeystoreCertificate::saveMovesFocusToTheFaultyPassword_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("focus");

    // Each row spoils one entry of a form that is otherwise valid, so only one check can fail.
    // "other12" is long enough and differs from both passwords, which makes the retype entry the
    // faulty one and not the length.
    QTest::newRow("keystore too short")
        << "keystorePassLineEdit" << "abcde" << "keystorePassLineEdit";
    QTest::newRow("keystore retype differs")
        << "keystoreRetypePassLineEdit" << "other12" << "keystoreRetypePassLineEdit";
    QTest::newRow("certificate too short")
        << "certificatePassLineEdit" << "" << "certificatePassLineEdit";
    QTest::newRow("certificate retype differs")
        << "certificateRetypePassLineEdit" << "other12" << "certificateRetypePassLineEdit";
}

void tst_AndroidCreateKeystoreCertificate::saveMovesFocusToTheFaultyPassword()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, focus);

    AndroidCreateKeystoreCertificate d;
    showAndActivate(d);
    fillValid(d);
    d.findChild<QLineEdit *>(field)->setText(value);
    // The focus is parked on a field that is not involved. Otherwise it might already be on the
    // expected entry and the test would pass without any move.
    edit(d, "commonNameLineEdit")->setFocus();

    // A file name is given although no file dialog is expected. If one did appear it would be
    // answered, and the test would fail here instead of hanging.
    QVERIFY2(!pressSave(d, QLatin1String("/nowhere.keystore")), "no file dialog may follow");
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(d.isVisible());
    // The fixture's log is empty only if no fake tool was called, so a faulty password has to stop
    // the procedure before keytool.
    QVERIFY(m_fixture->log().calls().isEmpty());
}

void tst_AndroidCreateKeystoreCertificate::emptyFieldsTakeFocusButTheFileDialogFollows()
{
    AndroidCreateKeystoreCertificate d;
    showAndActivate(d);
    fillValid(d);
    // Two fields are emptied to see which one ends up with the focus. Below it is the locality,
    // the later of the two in the form.
    edit(d, "aliasNameLineEdit")->clear();
    edit(d, "localityNameLineEdit")->clear();

    // The file dialog is cancelled: nothing runs and the dialog stays open.
    QString proposal;
    QVERIFY(pressSave(d, QString(), &proposal));
    QCOMPARE(proposal, QDir::homePath() + QLatin1String("/android_release.keystore"));
    // The dialog's own focusWidget() is asked, not the application's. It remembers the field even
    // if the window has not become active again after the file dialog closed.
    QCOMPARE(d.focusWidget(), edit(d, "localityNameLineEdit"));
    QVERIFY(d.keystorePath().isEmpty());
    QVERIFY(d.isVisible());
    QVERIFY(m_fixture->log().calls().isEmpty());
}

void tst_AndroidCreateKeystoreCertificate::distinguishedName_data()
{
    QTest::addColumn<QStringList>("fields"); // CN, O, L, C, OU, S
    QTest::addColumn<QString>("name");

    // An empty unit or state is left out together with its key, so the name ends with C=RO and has
    // no "OU=" without a value.
    QTest::newRow("plain") << QStringList{ "Jane Doe", "Tavix", "Cluj", "RO", "", "" }
                           << "CN=Jane Doe, O=Tavix, L=Cluj, C=RO";
    QTest::newRow("comma") << QStringList{ "Doe, Jane", "Tavix, Inc.", "Cluj", "RO", "", "" }
                           << "CN=Doe\\, Jane, O=Tavix\\, Inc., L=Cluj, C=RO";
    // The expected texts are C++ literals, so "\\\"" stands for a backslash and a quote, and
    // "\\\\" for the two backslashes that a single typed one turns into.
    QTest::newRow("quote and backslash")
        << QStringList{ "Jane \"JD\" Doe", "A\\B", "Cluj", "RO", "", "" }
        << "CN=Jane \\\"JD\\\" Doe, O=A\\\\B, L=Cluj, C=RO";
    QTest::newRow("unit and state follow the country")
        << QStringList{ "Jane", "Tavix", "Cluj", "RO", "Fen, warra", "Cluj" }
        << "CN=Jane, O=Tavix, L=Cluj, C=RO, OU=Fen\\, warra, S=Cluj";
    QTest::newRow("state only") << QStringList{ "Jane", "Tavix", "Cluj", "RO", "", "Cluj" }
                                << "CN=Jane, O=Tavix, L=Cluj, C=RO, S=Cluj";
    // Escaping the comma is enough. The equals sign stays as it is, since without a separator
    // before it "OU=Evil" is merely part of the CN value.
    QTest::newRow("an injected field stays inside its own")
        << QStringList{ "Jane, OU=Evil", "Tavix", "Cluj", "RO", "", "" }
        << "CN=Jane\\, OU=Evil, O=Tavix, L=Cluj, C=RO";
    QTest::newRow("plus") << QStringList{ "Jane+OU=Injected", "Tavix", "Cluj", "RO", "", "" }
                          << "CN=Jane\\+OU=Injected, O=Tavix, L=Cluj, C=RO";
    QTest::newRow("semicolon")
        << QStringList{ "Jane", "Tavix", "Cluj; OU=Injected", "RO", "", "" }
        << "CN=Jane, O=Tavix, L=Cluj\\; OU=Injected, C=RO";
    QTest::newRow("angle brackets")
        << QStringList{ "<Jane>", "Tavix", "Cluj", "RO", "a<b", "c>d" }
        << "CN=\\<Jane\\>, O=Tavix, L=Cluj, C=RO, OU=a\\<b, S=c\\>d";
    // A number sign is special at the start of a value only, so "#1 Tavix" gets a backslash and
    // "Cluj #2" does not.
    QTest::newRow("leading number sign, one inside")
        << QStringList{ "Jane", "#1 Tavix", "Cluj #2", "RO", "", "" }
        << "CN=Jane, O=\\#1 Tavix, L=Cluj #2, C=RO";
    // Of two leading blanks the first is escaped, and of two trailing ones the last; the blank
    // next to it and those inside stay plain. "  Cluj  Napoca  " thus has one backslash at the
    // very start and one before the final blank.
    QTest::newRow("leading and trailing blanks, inner ones")
        << QStringList{ " Jane", "Tavix ", "  Cluj  Napoca  ", "RO", "", "" }
        << "CN=\\ Jane, O=Tavix\\ , L=\\  Cluj  Napoca \\ , C=RO";
    // A blank is not the same as empty, so the unit is kept. It is the first and the last
    // character at once and must still get just one backslash.
    QTest::newRow("a single blank") << QStringList{ "Jane", "Tavix", "Cluj", "RO", " ", "" }
                                    << "CN=Jane, O=Tavix, L=Cluj, C=RO, OU=\\ ";
    // Outside ASCII: the UTF-8 bytes as escapes, whatever the locale.
    QTest::newRow("non-ASCII letters")
        << QStringList{ QString::fromUtf8("\xc8\x98tefan M\xc3\xbcller"), "Tavix",
               QString::fromUtf8("Cluj-Napoca, Rom\xc3\xa2nia"), "RO", "", "" }
        << "CN=\\C8\\98tefan M\\C3\\BCller, O=Tavix, L=Cluj-Napoca\\, Rom\\C3\\A2nia, C=RO";
    // QString holds this character as two UTF-16 units. They have to be encoded together into the
    // four bytes F0 9F 98 80; encoding each half on its own would not give valid UTF-8. The blank
    // after it precedes a plain letter and is not escaped.
    QTest::newRow("outside the basic plane, at the start")
        << QStringList{ QString::fromUtf8("\xf0\x9f\x98\x80 Jane"), "Tavix", "Cluj", "RO", "", "" }
        << "CN=\\F0\\9F\\98\\80 Jane, O=Tavix, L=Cluj, C=RO";
    // Blanks directly before an escaped byte are escaped too, both of them in "Cluj  " before the
    // euro sign. In "a ü b" this applies to the first blank but not to the second, which is
    // followed by a plain letter.
    QTest::newRow("blanks before non-ASCII letters")
        << QStringList{ "Jane", "Tavix", QString::fromUtf8("Cluj  \xe2\x82\xac"), "RO",
               QString::fromUtf8("a \xc3\xbc b"), "" }
        << "CN=Jane, O=Tavix, L=Cluj\\ \\ \\E2\\82\\AC, C=RO, OU=a\\ \\C3\\BC b";
    // The no-break space is U+00A0 and becomes its two bytes C2 A0. It does not count as a
    // trailing blank, so there is no backslash followed by the character itself.
    QTest::newRow("no-break space at the end")
        << QStringList{ QString::fromUtf8("Jane\xc2\xa0"), "Tavix", "Cluj", "RO", "", "" }
        << "CN=Jane\\C2\\A0, O=Tavix, L=Cluj, C=RO";
}

void tst_AndroidCreateKeystoreCertificate::distinguishedName()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, name);
    QCOMPARE(AndroidCreateKeystoreCertificate::distinguishedName(
                 fields.at(0), fields.at(1), fields.at(2), fields.at(3), fields.at(4), fields.at(5)),
        name);
}

void tst_AndroidCreateKeystoreCertificate::keytoolGetsPasswordsThroughItsEnvironment()
{
    // A keytool that reports the two password variables it was pointed to.
    QTemporaryDir jdk;
    QVERIFY(jdk.isValid());
    QDir().mkpath(jdk.path() + QLatin1String("/bin"));
    const QString script = jdk.path() + QLatin1String("/bin/keytool");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script writes each argument on a line of its own to run.txt beside itself, after
    // emptying that file. When the argument before was -storepass:env or -keypass:env, the current
    // one is a variable's name, and eval fetches its value for an additional "value:" line. It
    // ends with exit code 0, which the dialog takes as success.
    file.write("#!/bin/sh\n"
               "out=\"$(dirname \"$0\")/run.txt\"\n"
               ": > \"$out\"\n"
               "prev=\n"
               "for a in \"$@\"; do\n"
               "  printf '%s\\n' \"$a\" >> \"$out\"\n"
               "  case \"$prev\" in -storepass:env|-keypass:env)\n"
               "    eval \"v=\\$$a\"; printf 'value:%s\\n' \"$v\" >> \"$out\";; esac\n"
               "  prev=\"$a\"\n"
               "done\n");
    // The file has to be closed before it is run: the text must be written out, and Linux refuses
    // to execute a file that is still open for writing.
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    // This replaces the fixture's JDK that init() has set, so Save runs the script above.
    useJdk(jdk.path());

    AndroidCreateKeystoreCertificate d;
    showAndActivate(d);
    fillValid(d);
    edit(d, "organizationUnitLineEdit")->setText(QLatin1String("Fenwarra"));
    const QString keystore = jdk.path() + QLatin1String("/release.keystore");
    // The signal count shows that the dialog was accepted exactly once; the result alone could not
    // tell one time from two.
    QSignalSpy acceptedSpy(&d, &QDialog::accepted);
    QVERIFY(pressSave(d, keystore));
    QCOMPARE(acceptedSpy.count(), 1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.keystorePath().toString(), keystore);
    QCOMPARE(d.keystorePassword(), QLatin1String("storepw1"));
    QCOMPARE(d.certificateAlias(), QLatin1String("release"));
    QCOMPARE(d.certificatePassword(), QLatin1String("keypass2"));

    QFile run(jdk.path() + QLatin1String("/bin/run.txt"));
    QVERIFY(run.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(run.readAll()).split(QLatin1Char('\n'));
    // Splitting leaves an empty string after the last line break. Empty arguments would vanish
    // here too, but none are expected.
    lines.removeAll(QString());
    // The values of the variables come out of the environment; the arguments hold no password.
    const int storeValue = lines.indexOf(QLatin1String("value:storepw1"));
    const int keyValue = lines.indexOf(QLatin1String("value:keypass2"));
    // Index 0 belongs to an argument and -1 means not found, so "greater than 0" covers both
    // cases. On failure the message shows all lines that were recorded.
    QVERIFY2(storeValue > 0 && keyValue > 0, qPrintable(lines.join(QLatin1Char('|'))));
    // The later line is removed first, so the earlier index stays right. With the expected
    // arguments the value lines are at 18 and 9; taking out 9 first would shift the other to 17.
    lines.removeAt(keyValue);
    lines.removeAt(storeValue);
    // The names of the variables are the dialog's own business. With the value lines gone they are
    // at 8 and 16, right after -storepass:env at 7 and -keypass:env at 15, and are masked for the
    // comparison.
    for (int i : { 8, 16 })
        lines[i] = QLatin1String("<variable>");
    QCOMPARE(lines,
        QStringList({ "-genkey", "-keyalg", "RSA", "-storetype", "JKS", "-keystore", keystore,
            "-storepass:env", "<variable>", "-alias", "release", "-keysize", "2048", "-validity",
            "10000", "-keypass:env", "<variable>", "-dname",
            "CN=Doe\\, Jane, O=Tavix, L=Cluj, C=RO, OU=Fenwarra" }));
    QVERIFY(!lines.join(QLatin1Char(' ')).contains(QLatin1String("storepw1")));
    QVERIFY(!lines.join(QLatin1Char(' ')).contains(QLatin1String("keypass2")));
}

void tst_AndroidCreateKeystoreCertificate::keytoolFailureIsShownAndSaveRunsAgain()
{
    // The path is relative to the fixture's root and matches the JDK location from init(), so this
    // tool is the one that Save runs.
    std::unique_ptr<TestKit::FakeTool> keytool = m_fixture->makeTool(QLatin1String("jdk/bin/keytool"));
    TestKit::FakeTool::Response failure;
    // The message is split over both streams on purpose. The box has to show standard output
    // followed by standard error, with nothing in between.
    failure.standardOutput = "keytool error: ";
    failure.standardError = "java.lang.Exception: Key pair not generated, alias <release> "
                            "already exists\n";
    failure.exitCode = 1;
    keytool->setDefaultResponse(failure);

    AndroidCreateKeystoreCertificate d;
    showAndActivate(d);
    fillValid(d);
    const QString keystore = m_fixture->rootPath() + QLatin1String("/a.keystore");

    QString error;
    QVERIFY(pressSave(d, keystore, nullptr, &error));
    QCOMPARE(error,
        QLatin1String("Error|keytool error: java.lang.Exception: Key pair not generated, alias "
                      "<release> already exists\n"));
    QVERIFY(d.isVisible());
    // Rejected is also the result a QDialog has before it is finished, so this check says that it
    // was not accepted, and the visibility check above says that it is still open.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(keytool->calls().size(), 1);

    // Save again runs everything again, from the file dialog on.
    keytool->setDefaultOutput(QByteArray());
    QVERIFY(pressSave(d, keystore, nullptr, &error));
    // pressSave() writes errorText on every call, so the text of the first attempt is overwritten
    // and an empty string here really belongs to the second.
    QVERIFY(error.isEmpty());
    QCOMPARE(keytool->calls().size(), 2);
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void tst_AndroidCreateKeystoreCertificate::closeRejectsAndCreatesNothing()
{
    AndroidCreateKeystoreCertificate d;
    // The form is filled in completely, so that nothing but the choice of Close can be the reason
    // why no keystore is made.
    fillValid(d);
    // The answerer has to exist before exec(), which does not return until the dialog is finished.
    // Here it is this dialog itself that gets answered.
    auto *answerer = TestKit::answerNextModalDialog(
        TestKit::clickButton(QDialogButtonBox::Close));
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QVERIFY(answerer->hasAnswered());
    delete answerer;
    QVERIFY(d.keystorePath().isEmpty());
    QVERIFY(m_fixture->log().calls().isEmpty());
}

void tst_AndroidCreateKeystoreCertificate::realKeytoolCreatesJksKeystore()
{
    const QString jdk = TestKit::AndroidFixture::debianJdkPath();
    QVERIFY2(!jdk.isEmpty(), "the JDK's keytool is needed");
    useJdk(jdk);

    AndroidCreateKeystoreCertificate d;
    showAndActivate(d);
    fillValid(d);
    // The quotes in the state have to survive the dialog's escaping as well as keytool's own way
    // of printing the name.
    edit(d, "stateNameLineEdit")->setText(QLatin1String("Cluj \"county\""));
    const QString keystore = m_fixture->rootPath() + QLatin1String("/release.jks");
    QVERIFY(pressSave(d, keystore));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo::exists(keystore));

    // A JKS store with its own key password: the store password lists it, and the key opens
    // only with the key password.
    QProcess list;
    // -v makes keytool print the details, including the alias and the owner's name that are looked
    // for below.
    list.start(jdk + QLatin1String("/bin/keytool"),
        { "-list", "-v", "-keystore", keystore, "-storepass", "storepw1" });
    QVERIFY(list.waitForFinished(30000));
    const QString listing = QString::fromLatin1(list.readAllStandardOutput());
    QCOMPARE(list.exitCode(), 0);
    QVERIFY2(listing.contains(QLatin1String("Keystore type: JKS")), qPrintable(listing));
    QVERIFY2(listing.contains(QLatin1String("Alias name: release")), qPrintable(listing));
    // keytool prints values with reserved characters in quotes instead of using backslashes, and
    // calls the state ST although the dialog passes it as S. The order of the parts is the one the
    // dialog gave.
    QVERIFY2(listing.contains(QLatin1String("CN=\"Doe, Jane\", O=Tavix, L=Cluj, C=RO, "
                                            "ST=\"Cluj \\\"county\\\"\"")),
        qPrintable(listing));

    // keytool can change the key's password only if it is given the right old one, which makes
    // this a test of that password. A success changes the keystore: the key then has keypass3, and
    // a second call with keypass2 would fail.
    auto keyOpens = [&](const char *keyPassword) {
        QProcess p;
        p.start(jdk + QLatin1String("/bin/keytool"),
            { "-keypasswd", "-keystore", keystore, "-storepass", "storepw1", "-alias",
                "release", "-keypass", QLatin1String(keyPassword), "-new", "keypass3" });
        return p.waitForFinished(30000) && p.exitCode() == 0;
    };
    // The store password is tried first and must fail. The success with the key password on the
    // same file then shows that the failure came from the password and not from the command.
    QVERIFY(!keyOpens("storepw1"));
    QVERIFY(keyOpens("keypass2"));
}

void tst_AndroidCreateKeystoreCertificate::realKeytoolKeepsEachFieldAsTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("attribute");

    const QString cn = QStringLiteral("commonNameLineEdit");
    const QString ou = QStringLiteral("organizationUnitLineEdit");
    const QString o = QStringLiteral("organizationNameLineEdit");
    const QString l = QStringLiteral("localityNameLineEdit");
    const QString st = QStringLiteral("stateNameLineEdit");
    // The values are what the user types, with no escapes beyond those of C++. The same text is
    // expected back from the certificate, in the attribute named last.
    QTest::newRow("comma") << o << "Tavix, Inc." << QByteArray("O");
    // If the plus were taken as a separator, the certificate would have an OU of its own, and the
    // comparison of all attributes would show it.
    QTest::newRow("plus adds no unit") << cn << "Jane+OU=Injected" << QByteArray("CN");
    QTest::newRow("semicolon adds no unit") << l << "Cluj; OU=Injected" << QByteArray("L");
    QTest::newRow("quotes") << cn << "Jane \"JD\" Doe" << QByteArray("CN");
    // The value ends in a backslash. Passed on as it is, it would escape the comma that follows
    // and draw the next field into this one.
    QTest::newRow("backslash") << o << "A\\B\\" << QByteArray("O");
    QTest::newRow("angle brackets") << ou << "<Fen>warra" << QByteArray("OU");
    QTest::newRow("leading number sign") << o << "#1 Tavix" << QByteArray("O");
    QTest::newRow("number sign inside") << st << "Cluj #2" << QByteArray("ST");
    QTest::newRow("leading blank") << cn << " Jane" << QByteArray("CN");
    QTest::newRow("trailing blank") << st << "Cluj " << QByteArray("ST");
    QTest::newRow("blanks at both ends and inside") << l << "  Cluj  Napoca  " << QByteArray("L");
    QTest::newRow("equals sign") << ou << "a=b" << QByteArray("OU");
    // The number sign is first and a blank is last, so the rules that depend on the position are
    // tried together with those for single characters.
    QTest::newRow("every reserved character")
        << cn << "# a,b+c\"d\\e<f>g;h " << QByteArray("CN");
}

void tst_AndroidCreateKeystoreCertificate::realKeytoolKeepsEachFieldAsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QByteArray, attribute);
    checkFieldReachesTheCertificate(field, value, attribute);
}

void tst_AndroidCreateKeystoreCertificate::realKeytoolKeepsNonAsciiFieldsUnderTheCLocale_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("attribute");
    QTest::newRow("Romanian and German letters")
        << "commonNameLineEdit" << QString::fromUtf8("\xc8\x98tefan M\xc3\xbcller")
        << QByteArray("CN");
    QTest::newRow("with reserved characters")
        << "organizationNameLineEdit" << QString::fromUtf8("Caf\xc3\xa9, \"Cr\xc3\xa8me\" + Co")
        << QByteArray("O");
    QTest::newRow("outside the basic plane")
        << "localityNameLineEdit" << QString::fromUtf8("\xf0\x9f\x98\x80 Cluj \xe2\x82\xac")
        << QByteArray("L");
    // The value ends with escaped bytes and has two blanks before them, so neither blank is at the
    // end, yet both have to be kept.
    QTest::newRow("blanks before a letter that ends the value")
        << "stateNameLineEdit" << QString::fromUtf8("Cluj  \xc3\xbc") << QByteArray("ST");
    // The typed characters \C3\BC must come back as those six characters. Without escaping the
    // backslashes, keytool would read them as the letter that follows after the blank.
    QTest::newRow("a backslash before what looks like an escape")
        << "organizationUnitLineEdit" << QString::fromUtf8("\\C3\\BC \xc3\xbc") << QByteArray("OU");
}

// keytool decodes its arguments in the locale's charset: under LANG=C a non-ASCII character
// given as it is would become "?" in the certificate.
void tst_AndroidCreateKeystoreCertificate::realKeytoolKeepsNonAsciiFieldsUnderTheCLocale()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QByteArray, attribute);
    // qgetenv() gives an empty value for a variable that is unset as well as for one that is
    // empty, so whether it was set is recorded separately.
    const QByteArray lcAll = qgetenv("LC_ALL");
    const QByteArray lang = qgetenv("LANG");
    const bool hadLcAll = qEnvironmentVariableIsSet("LC_ALL");
    const bool hadLang = qEnvironmentVariableIsSet("LANG");
    // LC_ALL takes precedence over LANG, so changing LANG alone might have no effect. The keytool
    // process gets these values because a child process inherits the environment.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    // A failed check inside this helper returns to this place only, so the environment is restored
    // below in either case and later tests are not affected.
    checkFieldReachesTheCertificate(field, value, attribute);
    for (const auto &variable : { std::make_tuple("LC_ALL", hadLcAll, lcAll),
             std::make_tuple("LANG", hadLang, lang) }) {
        // A variable that was not set is removed again instead of being set to an empty value.
        if (std::get<1>(variable))
            qputenv(std::get<0>(variable), std::get<2>(variable));
        else
            qunsetenv(std::get<0>(variable));
    }
}

void tst_AndroidCreateKeystoreCertificate::checkFieldReachesTheCertificate(
    const QString &field, const QString &value, const QByteArray &attribute)
{
    const QString jdk = TestKit::AndroidFixture::debianJdkPath();
    QVERIFY2(!jdk.isEmpty(), "the JDK's keytool is needed");
    useJdk(jdk);

    AndroidCreateKeystoreCertificate d;
    showAndActivate(d);
    fillValid(d);
    edit(d, field.toLatin1().constData())->setText(value);
    // The entry is read back to make sure that no mask or length limit of the field has altered
    // the value; a difference further on then comes from the dialog or from keytool.
    QCOMPARE(edit(d, field.toLatin1().constData())->text(), value);
    const QString keystore = m_fixture->rootPath() + QLatin1String("/named.jks");
    QString error;
    QVERIFY(pressSave(d, keystore, nullptr, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(d.result(), int(QDialog::Accepted));

    // The certificate read back: each field holds exactly what was typed, and nothing was
    // added to the name.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With -storepass:env keytool takes the name of a variable, so the password is put into the
    // environment of this one process and not into that of the test.
    environment.insert(QLatin1String("STOREPASS"), QLatin1String("storepw1"));
    QProcess exporter;
    exporter.setProcessEnvironment(environment);
    exporter.start(jdk + QLatin1String("/bin/keytool"),
        { "-exportcert", "-rfc", "-alias", "release", "-keystore", keystore, "-storepass:env",
            "STOREPASS" });
    QVERIFY(exporter.waitForFinished(30000));
    QCOMPARE(exporter.exitCode(), 0);
    // -rfc makes keytool write the certificate as PEM text, which is the format expected here.
    // Exactly one certificate must result, or first() below would have nothing to refer to.
    const QList<QSslCertificate> certificates
        = QSslCertificate::fromData(exporter.readAllStandardOutput(), QSsl::Pem);
    QCOMPARE(certificates.size(), 1);
    const QSslCertificate &certificate = certificates.first();

    // These are the values from fillValid(), with the country in upper case. The field under test
    // replaces its entry, or adds one in the case of OU and ST, which fillValid() leaves empty.
    QMap<QByteArray, QStringList> expected = { { "CN", { "Doe, Jane" } }, { "O", { "Tavix" } },
        { "L", { "Cluj" } }, { "C", { "RO" } } };
    expected[attribute] = QStringList(value);
    QStringList wanted;
    // QMap goes through its keys in ascending order, so wanted comes out sorted, for example as C,
    // CN, L, O. Several values of one attribute would be joined with a bar, so "CN=[a|b]" cannot
    // pass for a single value.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        wanted << QString::fromLatin1(it.key()) + QLatin1String("=[") + it.value().join(QLatin1Char('|')) + QLatin1Char(']');
    QStringList found;
    // The loop takes the attributes from the certificate and not from the expected list, so one
    // that was added to the name appears as an extra entry.
    for (const QByteArray &name : certificate.subjectInfoAttributes())
        found << QString::fromLatin1(name) + QLatin1String("=[")
                + certificate.subjectInfo(name).join(QLatin1Char('|')) + QLatin1Char(']');
    // The certificate's order of attributes does not matter here. Sorting whole strings agrees
    // with the map's key order, because "=" comes before the letters and "C=[" therefore stays
    // ahead of "CN=[".
    found.sort();
    QCOMPARE(found, wanted);
}

QTEST_MAIN(tst_AndroidCreateKeystoreCertificate)

#include "tst_androidcreatekeystorecertificate.moc"
