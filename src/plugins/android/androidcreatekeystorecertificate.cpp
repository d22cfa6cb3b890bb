/*
 * Builds a dialog that collects two passwords, an alias and the parts of a distinguished name,
 * then has keytool write a keystore from them. The form struct creates the widgets and wires some
 * slots by object name; the dialog's constructor connects the password fields to the checks that
 * keep the two info labels current. Pressing Save repeats both checks, asks for a file, escapes
 * the name fields and runs keytool while the dialog blocks. The dialog is accepted solely when
 * keytool exits normally with code 0; after any other outcome of Save it stays open with the input
 * kept.
 */
#include "androidcreatekeystorecertificate.h"

#include "androidconfigurations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSpinBox>

namespace Android {
namespace Internal {

// The names of the environment variables through which keytool reads the two passwords.
static const char keystorePasswordVariable[] = "VELTRANIX_KEYSTORE_PASSWORD";
static const char keyPasswordVariable[] = "VELTRANIX_KEY_PASSWORD";

// Looks the text up under the bare class name, while tr() of a Q_OBJECT class uses the name with
// its namespaces. A text moved from one to the other needs its translation moved to the other
// context too.
static QString formText(const char *text)
{
    return QCoreApplication::translate("AndroidCreateKeystoreCertificate", text);
}

// The dialog's form; the widgets carry the object names that slots and tests find them by.
class AndroidCreateKeystoreCertificateForm
{
public:
    void setupUi(QDialog *dialog);

    // These pointers hold nothing valid until setupUi has run. The widgets belong to the dialog
    // through their Qt parents, so this struct never deletes them.
    QGridLayout *gridLayout_4;
    QGroupBox *groupBox;
    QGridLayout *gridLayout;
    QLabel *label;
    QLineEdit *keystorePassLineEdit;
    QLabel *label_2;
    QLineEdit *keystoreRetypePassLineEdit;
    QCheckBox *keystoreShowPassCheckBox;
    QLabel *keystorePassInfoLabel;
    QGroupBox *groupBox_3;
    QGridLayout *gridLayout_2;
    QLabel *label_11;
    QLineEdit *aliasNameLineEdit;
    QLabel *label_12;
    QSpinBox *keySizeSpinBox;
    QLabel *label_13;
    QSpinBox *validitySpinBox;
    QLabel *label_17;
    QLineEdit *certificatePassLineEdit;
    QLabel *label_18;
    QLineEdit *certificateRetypePassLineEdit;
    QCheckBox *certificateShowPassCheckBox;
    QLabel *certificatePassInfoLabel;
    QGroupBox *groupBox_2;
    QGridLayout *gridLayout_3;
    QLabel *label_5;
    QLineEdit *commonNameLineEdit;
    QLabel *label_6;
    QLineEdit *organizationUnitLineEdit;
    QLabel *label_7;
    QLineEdit *organizationNameLineEdit;
    QLabel *label_8;
    QLineEdit *localityNameLineEdit;
    QLabel *label_9;
    QLineEdit *stateNameLineEdit;
    QLabel *label_10;
    QLineEdit *countryLineEdit;
    QDialogButtonBox *buttonBox;
};

// The object name is what connectSlotsByName later matches against the dialog's slot names, so for
// a widget with such a slot the two must agree letter for letter. The parent takes ownership of
// the widget.
template<typename T>
static T *named(QWidget *parent, const char *objectName)
{
    T *widget = new T(parent);
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

static QLabel *fieldLabel(QWidget *parent, const char *objectName, const char *text)
{
    QLabel *label = named<QLabel>(parent, objectName);
    label->setText(formText(text));
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

static QLabel *infoLabel(QWidget *parent, const char *objectName)
{
    QLabel *label = named<QLabel>(parent, objectName);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    // keytool itself refuses shorter passwords; the label says why Save is refused.
    label->setToolTip(formText("keytool requires passwords of at least 6 characters."));
    return label;
}

// Starts hidden to agree with the unchecked show-password box: no stateChanged signal arrives for
// the initial state, so nothing else would hide the text.
static QLineEdit *passwordEdit(QWidget *parent, const char *objectName)
{
    QLineEdit *edit = named<QLineEdit>(parent, objectName);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void AndroidCreateKeystoreCertificateForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QLatin1String("AndroidCreateKeystoreCertificate"));
    dialog->resize(638, 429);
    dialog->setWindowTitle(formText("Create a keystore and a cetificate"));
    gridLayout_4 = new QGridLayout(dialog);
    gridLayout_4->setObjectName(QLatin1String("gridLayout_4"));

    groupBox = named<QGroupBox>(dialog, "groupBox");
    groupBox->setTitle(formText("Keystore"));
    gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QLatin1String("gridLayout"));
    label = fieldLabel(groupBox, "label", "Password:");
    keystorePassLineEdit = passwordEdit(groupBox, "keystorePassLineEdit");
    label_2 = fieldLabel(groupBox, "label_2", "Retype password:");
    keystoreRetypePassLineEdit = passwordEdit(groupBox, "keystoreRetypePassLineEdit");
    keystoreShowPassCheckBox = named<QCheckBox>(groupBox, "keystoreShowPassCheckBox");
    keystoreShowPassCheckBox->setText(formText("Show password"));
    keystorePassInfoLabel = infoLabel(groupBox, "keystorePassInfoLabel");
    gridLayout->addWidget(label, 0, 0);
    gridLayout->addWidget(keystorePassLineEdit, 0, 1);
    gridLayout->addWidget(label_2, 1, 0);
    gridLayout->addWidget(keystoreRetypePassLineEdit, 1, 1);
    gridLayout->addWidget(keystoreShowPassCheckBox, 2, 0);
    gridLayout->addWidget(keystorePassInfoLabel, 2, 1);

    groupBox_3 = named<QGroupBox>(dialog, "groupBox_3");
    groupBox_3->setTitle(formText("Certificate"));
    gridLayout_2 = new QGridLayout(groupBox_3);
    gridLayout_2->setObjectName(QLatin1String("gridLayout_2"));
    label_11 = fieldLabel(groupBox_3, "label_11", "Alias name:");
    aliasNameLineEdit = named<QLineEdit>(groupBox_3, "aliasNameLineEdit");
    aliasNameLineEdit->setMaxLength(8);
    // The mask takes one letter and up to seven more, so digits and punctuation cannot be typed in
    // an alias. text() leaves out the blanks that fill unused positions, so an untouched field
    // still reads as empty in on_buttonBox_accepted.
    aliasNameLineEdit->setInputMask(QLatin1String("Aaaaaaaa; "));
    label_12 = fieldLabel(groupBox_3, "label_12", "Keysize:");
    keySizeSpinBox = named<QSpinBox>(groupBox_3, "keySizeSpinBox");
    // The range comes before the value because a new spin box stops at 99. With the two calls
    // swapped, a start value of 4096 would be cut to 99 and then raised to the minimum, 2048.
    keySizeSpinBox->setRange(2048, 2097152);
    keySizeSpinBox->setValue(2048);
    label_13 = fieldLabel(groupBox_3, "label_13", "Validity (days):");
    validitySpinBox = named<QSpinBox>(groupBox_3, "validitySpinBox");
    // In years this is about 27 to 274.
    validitySpinBox->setRange(10000, 100000);
    validitySpinBox->setValue(10000);
    label_17 = fieldLabel(groupBox_3, "label_17", "Password:");
    certificatePassLineEdit = passwordEdit(groupBox_3, "certificatePassLineEdit");
    label_18 = fieldLabel(groupBox_3, "label_18", "Retype password:");
    certificateRetypePassLineEdit = passwordEdit(groupBox_3, "certificateRetypePassLineEdit");
    certificateShowPassCheckBox = named<QCheckBox>(groupBox_3, "certificateShowPassCheckBox");
    certificateShowPassCheckBox->setText(formText("Show password"));
    certificatePassInfoLabel = infoLabel(groupBox_3, "certificatePassInfoLabel");
    gridLayout_2->addWidget(label_11, 0, 0);
    gridLayout_2->addWidget(aliasNameLineEdit, 0, 1);
    gridLayout_2->addWidget(label_12, 1, 0);
    gridLayout_2->addWidget(keySizeSpinBox, 1, 1);
    gridLayout_2->addWidget(label_13, 2, 0);
    gridLayout_2->addWidget(validitySpinBox, 2, 1);
    gridLayout_2->addWidget(label_17, 3, 0);
    gridLayout_2->addWidget(certificatePassLineEdit, 3, 1);
    gridLayout_2->addWidget(label_18, 4, 0);
    gridLayout_2->addWidget(certificateRetypePassLineEdit, 4, 1);
    gridLayout_2->addWidget(certificateShowPassCheckBox, 5, 0);
    gridLayout_2->addWidget(certificatePassInfoLabel, 5, 1);

    groupBox_2 = named<QGroupBox>(dialog, "groupBox_2");
    groupBox_2->setTitle(formText("Certificate  Distinguished Names"));
    gridLayout_3 = new QGridLayout(groupBox_2);
    gridLayout_3->setObjectName(QLatin1String("gridLayout_3"));
    label_5 = fieldLabel(groupBox_2, "label_5", "First and last name:");
    commonNameLineEdit = named<QLineEdit>(groupBox_2, "commonNameLineEdit");
    label_6 = fieldLabel(groupBox_2, "label_6", "Organizational unit (e.g. Fenwarra):");
    organizationUnitLineEdit = named<QLineEdit>(groupBox_2, "organizationUnitLineEdit");
    label_7 = fieldLabel(groupBox_2, "label_7", "Organization (e.g. Tavix):");
    organizationNameLineEdit = named<QLineEdit>(groupBox_2, "organizationNameLineEdit");
    label_8 = fieldLabel(groupBox_2, "label_8", "City or Locality:");
    localityNameLineEdit = named<QLineEdit>(groupBox_2, "localityNameLineEdit");
    label_9 = fieldLabel(groupBox_2, "label_9", "State or Province:");
    stateNameLineEdit = named<QLineEdit>(groupBox_2, "stateNameLineEdit");
    label_10 = fieldLabel(
        groupBox_2, "label_10", "Two-letter country code for this unit (e.g. RO):");
    countryLineEdit = named<QLineEdit>(groupBox_2, "countryLineEdit");
    countryLineEdit->setMaxLength(2);
    // The > turns input into capitals, so ro becomes RO, and both positions take letters only.
    countryLineEdit->setInputMask(QLatin1String(">AA; "));
    const QList<QPair<QLabel *, QLineEdit *>> rows = { { label_5, commonNameLineEdit },
        { label_6, organizationUnitLineEdit }, { label_7, organizationNameLineEdit },
        { label_8, localityNameLineEdit }, { label_9, stateNameLineEdit },
        { label_10, countryLineEdit } };
    for (int row = 0; row < rows.size(); ++row) {
        gridLayout_3->addWidget(rows.at(row).first, row, 0);
        gridLayout_3->addWidget(rows.at(row).second, row, 1);
    }

    // Close reaches QDialog::reject through the connection below. Save emits accepted, which is
    // not tied to QDialog::accept, so the click alone cannot close the dialog;
    // on_buttonBox_accepted decides.
    buttonBox = named<QDialogButtonBox>(dialog, "buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Close | QDialogButtonBox::Save);

    gridLayout_4->addWidget(groupBox, 0, 0);
    gridLayout_4->addWidget(groupBox_3, 0, 1);
    gridLayout_4->addWidget(groupBox_2, 1, 0, 1, 2);
    gridLayout_4->addWidget(buttonBox, 2, 0, 1, 2);

    const QList<QWidget *> tabOrder = { keystorePassLineEdit, keystoreRetypePassLineEdit,
        aliasNameLineEdit, keySizeSpinBox, validitySpinBox, certificatePassLineEdit,
        certificateRetypePassLineEdit, commonNameLineEdit, organizationUnitLineEdit,
        organizationNameLineEdit, localityNameLineEdit, stateNameLineEdit, countryLineEdit,
        keystoreShowPassCheckBox, certificateShowPassCheckBox, buttonBox };
    // setTabOrder links one pair at a time and needs the pairs in sequence: 16 widgets give 15
    // calls, (0, 1) up to (14, 15).
    for (int i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The retype field is the context object because this form is no QObject: the connection ends
    // with that widget, so the lambda cannot use it after its deletion. The signal comes on Enter
    // and on loss of focus alike.
    QObject::connect(keystorePassLineEdit, &QLineEdit::editingFinished,
        keystoreRetypePassLineEdit, [this] { keystoreRetypePassLineEdit->setFocus(); });
    // Finds the two stateChanged slots and on_buttonBox_accepted through the children's object
    // names. It has to run after the widgets are created and named; a child that does not exist
    // yet is not connected.
    QMetaObject::connectSlotsByName(dialog);
}

// Rates a password pair and writes the verdict to the info label in the same step. Length is
// tested first, so abc typed twice is Invalid, not Match; secret with secre gives NoMatch, and
// secret twice gives Match.
static int checkPassword(QLineEdit *password, QLineEdit *retype, QLabel *info)
{
    if (password->text().length() < 6) {
        info->setText(AndroidCreateKeystoreCertificate::tr(
            "<span style=\" color:#ff0000;\">Password is too short</span>"));
        return AndroidCreateKeystoreCertificate::Invalid;
    }
    if (retype->text() == password->text()) {
        info->setText(AndroidCreateKeystoreCertificate::tr(
            "<span style=\" color:#00ff00;\">Password is ok</span>"));
        return AndroidCreateKeystoreCertificate::Match;
    }
    info->setText(AndroidCreateKeystoreCertificate::tr(
        "<span style=\" color:#ff0000;\">Passwords don't match</span>"));
    return AndroidCreateKeystoreCertificate::NoMatch;
}

// Anything but Qt::Checked hides the text. The retype field copies the mode just set on the first
// one, so the two cannot differ.
static void showPassword(int state, QLineEdit *password, QLineEdit *retype)
{
    password->setEchoMode(state == Qt::Checked ? QLineEdit::Normal : QLineEdit::Password);
    retype->setEchoMode(password->echoMode());
}

AndroidCreateKeystoreCertificate::AndroidCreateKeystoreCertificate(QWidget *parent)
    : QDialog(parent)
    , ui(new AndroidCreateKeystoreCertificateForm)
{
    ui->setupUi(this);
    // Both fields of a pair trigger the same check, because editing either one can make or break
    // the match. The int the slot returns is ignored here.
    connect(ui->keystorePassLineEdit, &QLineEdit::textChanged, this,
        &AndroidCreateKeystoreCertificate::checkKeystorePassword);
    connect(ui->keystoreRetypePassLineEdit, &QLineEdit::textChanged, this,
        &AndroidCreateKeystoreCertificate::checkKeystorePassword);
    connect(ui->certificatePassLineEdit, &QLineEdit::textChanged, this,
        &AndroidCreateKeystoreCertificate::checkCertificatePassword);
    connect(ui->certificateRetypePassLineEdit, &QLineEdit::textChanged, this,
        &AndroidCreateKeystoreCertificate::checkCertificatePassword);
    // No textChanged has fired yet, so these calls set the first label texts: with empty fields,
    // both say that the password is too short.
    checkKeystorePassword();
    checkCertificatePassword();
}

AndroidCreateKeystoreCertificate::~AndroidCreateKeystoreCertificate()
{
    // Frees the struct alone; the widgets are deleted afterwards by the QDialog base as its
    // children.
    delete ui;
}

// Empty until a file was chosen in the save dialog. It is set before keytool runs, so it names a
// finished keystore only after the dialog was accepted.
Utils::FileName AndroidCreateKeystoreCertificate::keystorePath() const
{
    return m_keystoreFilePath;
}

// Read from the field on each call, so callers must fetch it, like the alias and the other
// password, before the dialog is destroyed.
QString AndroidCreateKeystoreCertificate::keystorePassword() const
{
    return ui->keystorePassLineEdit->text();
}

QString AndroidCreateKeystoreCertificate::certificateAlias() const
{
    return ui->aliasNameLineEdit->text();
}

QString AndroidCreateKeystoreCertificate::certificatePassword() const
{
    return ui->certificatePassLineEdit->text();
}

int AndroidCreateKeystoreCertificate::checkKeystorePassword()
{
    return checkPassword(
        ui->keystorePassLineEdit, ui->keystoreRetypePassLineEdit, ui->keystorePassInfoLabel);
}

int AndroidCreateKeystoreCertificate::checkCertificatePassword()
{
    return checkPassword(ui->certificatePassLineEdit, ui->certificateRetypePassLineEdit,
        ui->certificatePassInfoLabel);
}

// Connected by name alone: renaming this slot or the check box's object name drops the connection
// without a compile error.
void AndroidCreateKeystoreCertificate::on_keystoreShowPassCheckBox_stateChanged(int state)
{
    showPassword(state, ui->keystorePassLineEdit, ui->keystoreRetypePassLineEdit);
}

void AndroidCreateKeystoreCertificate::on_certificateShowPassCheckBox_stateChanged(int state)
{
    showPassword(state, ui->certificatePassLineEdit, ui->certificateRetypePassLineEdit);
}

// Every character that the distinguished-name syntax reserves is escaped with a backslash,
// so that a field reaches the certificate exactly as typed: unescaped, a comma, plus sign or
// semicolon would start a new name part (an extra OU, say), and the others would make keytool
// refuse the name. A number sign or blank means something else at the start of a value, and
// a blank at either end would be dropped.
//
// A character outside ASCII goes as the hexadecimal escapes of its UTF-8 bytes ("\C3\BC" for
// u with diaeresis): keytool decodes its arguments in the charset of the locale it runs under,
// which turns such a character into "?" for good under a locale without it (LANG=C), while it
// reads the escapes back as UTF-8 under any locale.
//
// keytool drops the blanks in front of hexadecimal escapes that end a value ("a \C3\BC" loses
// its blank); escaped, they stay. The blanks before every escape are escaped alike.
static bool beforeEscapes(const QString &text, int blank)
{
    // Skips the whole run of blanks, so each blank in it gets the same answer: with a, two blanks
    // and ü, the blanks at 1 and 2 both lead to the character at 3, giving true. A run that ends
    // the text gives false; the caller treats the last blank itself.
    int next = blank;
    while (next < text.size() && text.at(next) == QLatin1Char(' '))
        ++next;
    return next < text.size() && text.at(next).unicode() >= 0x80;
}

static QString escapedNameField(const QString &text)
{
    static const QString reserved = QStringLiteral(",+\"\\<>;");
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x80) {
            // A surrogate pair is one character: its bytes go together.
            const bool pair
                = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            const int length = pair ? 2 : 1;
            const QByteArray bytes = text.mid(i, length).toUtf8();
            // The cast to uchar keeps bytes from 0x80 up positive where char is signed. Each UTF-8
            // byte of a non-ASCII character is at least 0x80, so it gives two hexadecimal digits
            // without padding: 0xC3 becomes \C3.
            for (const char byte : bytes)
                escaped += QLatin1Char('\\') + QString::number(uchar(byte), 16).toUpper();
            // The loop's own ++i steps over one unit; this adds the second half of a surrogate
            // pair.
            i += length - 1;
            continue;
        }
        const bool first = i == 0;
        const bool last = i == text.size() - 1;
        // The conditions form one test so that a character gets a single backslash even when
        // several hold, as in a field that is just one blank. Foo, Inc becomes Foo\, Inc with its
        // inner blank unescaped.
        if (reserved.contains(c) || (first && (c == QLatin1Char('#') || c == QLatin1Char(' ')))
            || (last && c == QLatin1Char(' ')) || (c == QLatin1Char(' ') && beforeEscapes(text, i)))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString AndroidCreateKeystoreCertificate::distinguishedName(const QString &commonName,
    const QString &organization, const QString &locality, const QString &country,
    const QString &organizationUnit, const QString &state)
{
    // The four-argument arg() fills all places in one pass; with chained calls, a %2 typed into
    // the common name would be replaced by the organization. App, Foo, Oslo and NO give CN=App,
    // O=Foo, L=Oslo, C=NO.
    QString name = QString::fromLatin1("CN=%1, O=%2, L=%3, C=%4")
                       .arg(escapedNameField(commonName), escapedNameField(organization),
                           escapedNameField(locality), escapedNameField(country));
    if (!organizationUnit.isEmpty())
        name += QLatin1String(", OU=") + escapedNameField(organizationUnit);
    if (!state.isEmpty())
        name += QLatin1String(", S=") + escapedNameField(state);
    return name;
}

void AndroidCreateKeystoreCertificate::on_buttonBox_accepted()
{
    // The check runs again here rather than using a stored result, which also refreshes the label.
    // A password that is too short sends the focus to the first field, a mismatch to the retype
    // field, and either one ends the save before a file is asked for.
    switch (checkKeystorePassword()) {
    case Invalid:
        ui->keystorePassLineEdit->setFocus();
        return;
    case NoMatch:
        ui->keystoreRetypePassLineEdit->setFocus();
        return;
    default:
        break;
    }

    switch (checkCertificatePassword()) {
    case Invalid:
        ui->certificatePassLineEdit->setFocus();
        return;
    case NoMatch:
        ui->certificateRetypePassLineEdit->setFocus();
        return;
    default:
        break;
    }

    // Empty required fields only take the focus; keytool gets its say about them.
    const QList<QLineEdit *> required = { ui->aliasNameLineEdit, ui->commonNameLineEdit,
        ui->organizationNameLineEdit, ui->localityNameLineEdit, ui->countryLineEdit };
    for (QLineEdit *edit : required) {
        if (edit->text().isEmpty())
            edit->setFocus();
    }

    m_keystoreFilePath = Utils::FileName::fromString(QFileDialog::getSaveFileName(this,
        tr("Keystore file name"), QDir::homePath() + QLatin1String("/android_release.keystore"),
        tr("Keystore files (*.keystore *.jks)")));
    // Cancelling the file dialog yields an empty path; the form stays open and keytool is not
    // started.
    if (m_keystoreFilePath.isEmpty())
        return;

    const QString dname = distinguishedName(ui->commonNameLineEdit->text(),
        ui->organizationNameLineEdit->text(), ui->localityNameLineEdit->text(),
        ui->countryLineEdit->text(), ui->organizationUnitLineEdit->text(),
        ui->stateNameLineEdit->text());

    // keytool reads both passwords from its environment, so that they never show up in the
    // process list. The store type is named: the JDK's default, PKCS12, ignores a key password
    // that differs from the store's, and jarsigner then fails with the key password given.
    const QStringList params = { QLatin1String("-genkey"), QLatin1String("-keyalg"),
        QLatin1String("RSA"), QLatin1String("-storetype"), QLatin1String("JKS"),
        QLatin1String("-keystore"), m_keystoreFilePath.toString(),
        QLatin1String("-storepass:env"), QLatin1String(keystorePasswordVariable),
        QLatin1String("-alias"), certificateAlias(), QLatin1String("-keysize"),
        ui->keySizeSpinBox->text(), QLatin1String("-validity"), ui->validitySpinBox->text(),
        QLatin1String("-keypass:env"), QLatin1String(keyPasswordVariable),
        QLatin1String("-dname"), dname };

    // A copy of this process's environment, so keytool keeps PATH and the rest while the two added
    // variables stay out of the process's own environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(keystorePasswordVariable), keystorePassword());
    environment.insert(QLatin1String(keyPasswordVariable), certificatePassword());

    QProcess genKeyCertProc;
    genKeyCertProc.setProcessEnvironment(environment);
    genKeyCertProc.start(AndroidConfigurations::instance().keytoolCommand().toString(), params);
    if (!genKeyCertProc.waitForStarted(30000) || !genKeyCertProc.waitForFinished(30000)) {
        // A process that failed to start is already NotRunning; one that ran out of time is killed
        // and given 2 seconds to go before the QProcess is destroyed.
        if (genKeyCertProc.state() != QProcess::NotRunning) {
            genKeyCertProc.kill();
            genKeyCertProc.waitForFinished(2000);
        }
        return;
    }

    // The exit status is tested first because the exit code means nothing after a crash.
    if (genKeyCertProc.exitStatus() == QProcess::NormalExit && genKeyCertProc.exitCode() == 0) {
        accept();
        return;
    }
    QMessageBox::critical(this, tr("Error"),
        QString::fromLatin1(genKeyCertProc.readAllStandardOutput())
            + QString::fromLatin1(genKeyCertProc.readAllStandardError()));
}

} // namespace Internal
} // namespace Android
