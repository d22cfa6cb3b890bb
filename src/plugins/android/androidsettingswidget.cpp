/*
 * Edits a private copy of the Android settings and hands it to the shared AndroidConfigurations. A
 * path typed or browsed ends in the field's editing-finished slot, which checks it and writes it
 * to m_editedSettings only if it passes. SDK and NDK folders and the tool chain version are handed
 * over at once, since the AVD list and the version list are read back from AndroidConfigurations.
 * The other fields wait for the next hand-over, at the latest the one in the destructor after
 * saveSettings(false).
 */
#include "androidsettingswidget.h"

#include "androidconfigurations.h"
#include "ui_androidsettingswidget.h"

#include <utils/hostosinfo.h>

#include <QAbstractSpinBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>

using Buildora::Abi;
using Utils::FileName;
using Utils::HostOsInfo;

namespace Android {
namespace Internal {

static AndroidConfigurations &configurations()
{
    return AndroidConfigurations::instance();
}

// A stored location that fails its test stays in the line edit, drawn in red, until the user
// changes it.
static void markInvalid(QLineEdit *lineEdit, bool invalid)
{
    // Starts from the parent's palette, because the line edit's own one may still hold the red
    // from an earlier call, and clearing the mark would then have no effect.
    QPalette palette
        = lineEdit->parentWidget() ? lineEdit->parentWidget()->palette() : lineEdit->palette();
    if (invalid)
        palette.setColor(QPalette::Text, Qt::red);
    lineEdit->setPalette(palette);
    lineEdit->setToolTip(
        invalid ? AndroidSettingsWidget::tr("This location failed its check.") : QString());
}

AndroidSettingsWidget::AndroidSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new ::Ui::AndroidSettingsWidget)
    , m_editedSettings(configurations().settings())
{
    initGui();
}

AndroidSettingsWidget::~AndroidSettingsWidget()
{
    // True for a request left by saveSettings(false) that no immediate save has settled since. The
    // copy is handed over in the state it has at this moment.
    if (m_saveRequested)
        configurations().setSettings(m_editedSettings);
    delete m_ui;
}

// Fills the page from the copy. The checks can show a message box here already, for a stored
// folder that no longer looks like an SDK or NDK; an empty location fails without a message.
void AndroidSettingsWidget::initGui()
{
    m_ui->setupUi(this);

    // A stored location that fails now (a drive not mounted, a tree being reinstalled) is kept:
    // the page shows it as invalid, and only the user's own edit replaces it.
    if (checkSDK(m_editedSettings.sdkLocation)) {
        m_ui->SDKLocationLineEdit->setText(m_editedSettings.sdkLocation.toUserOutput());
    } else if (!m_editedSettings.sdkLocation.isEmpty()) {
        m_ui->SDKLocationLineEdit->setText(m_editedSettings.sdkLocation.toUserOutput());
        markInvalid(m_ui->SDKLocationLineEdit, true);
    }
    // A copy, because checkNDK() writes to m_editedSettings.ndkLocation when the folder passes. A
    // failing folder leaves that field alone, so the stored path survives.
    const FileName storedNdk = m_editedSettings.ndkLocation;
    if (checkNDK(storedNdk)) {
        m_ui->NDKLocationLineEdit->setText(storedNdk.toUserOutput());
    } else if (!storedNdk.isEmpty()) {
        m_ui->NDKLocationLineEdit->setText(storedNdk.toUserOutput());
        markInvalid(m_ui->NDKLocationLineEdit, true);
    }

    m_ui->AntLocationLineEdit->setText(m_editedSettings.antLocation.toUserOutput());
    m_ui->GdbLocationLineEdit->setText(m_editedSettings.gdbLocation.toUserOutput());
    m_ui->GdbserverLocationLineEdit->setText(m_editedSettings.gdbserverLocation.toUserOutput());
    m_ui->GdbLocationLineEditx86->setText(m_editedSettings.x86GdbLocation.toUserOutput());
    m_ui->GdbserverLocationLineEditx86->setText(
        m_editedSettings.x86GdbserverLocation.toUserOutput());
    m_ui->OpenJDKLocationLineEdit->setText(m_editedSettings.openJDKLocation.toUserOutput());
    // The spin box keeps the number within its own range, while the copy keeps the stored number
    // until dataPartitionSizeEditingFinished() runs.
    m_ui->DataPartitionSizeSpinBox->setValue(int(m_editedSettings.partitionSize));
    // What the page shows now has had its check (or needs none).
    for (QLineEdit *lineEdit : { m_ui->SDKLocationLineEdit, m_ui->NDKLocationLineEdit,
             m_ui->AntLocationLineEdit, m_ui->OpenJDKLocationLineEdit }) {
        // Just these four fields have a slot that asks isNewText(). Recording their texts now
        // keeps a focus change without an edit from repeating the check and its message.
        m_checkedTexts.insert(lineEdit, lineEdit->text());
    }

    // The model has to be set before the resize modes, because section 1 must exist by then. The
    // mode for that one section follows the call for all sections, which would overwrite it.
    m_ui->AVDTableView->setModel(&m_avdModel);
    reloadAvds();
    m_ui->AVDTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui->AVDTableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    fillToolchainVersions();
}

// A line edit finishes an edit on Return and again when it loses the focus, for instance to the
// message box that its check shows; the text is checked once per change.
bool AndroidSettingsWidget::isNewText(QLineEdit *lineEdit)
{
    const auto checked = m_checkedTexts.constFind(lineEdit);
    if (checked != m_checkedTexts.constEnd() && *checked == lineEdit->text())
        return false;
    // Recorded before the caller runs its check: the message box takes the focus during the check,
    // and the slot called then must find the text already known. A text that failed is not checked
    // again until it changes or a browse slot removes the entry.
    m_checkedTexts.insert(lineEdit, lineEdit->text());
    return true;
}

// Return in a field finishes its edit; it must not also press the dialog's default button, which
// would close the dialog over a path that failed its check.
void AndroidSettingsWidget::keyPressEvent(QKeyEvent *event)
{
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *focus = focusWidget();
    // A spin box is tested for separately, as it is no QLineEdit. Return elsewhere on the page,
    // and other keys, go the usual way to the dialog.
    if (returnKey
        && (qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AndroidSettingsWidget::saveSettings(bool saveNow)
{
    if (!saveNow) {
        m_saveRequested = true;
        return;
    }
    // The copy goes over as a whole, including edits of other fields, so a pending request is
    // settled as well.
    m_saveRequested = false;
    configurations().setSettings(m_editedSettings);
}

QString AndroidSettingsWidget::searchKeywords() const
{
    const QStringList texts = {
        m_ui->SDKLocationLabel->text(),
        m_ui->SDKLocationLineEdit->text(),
        m_ui->NDKLocationLabel->text(),
        m_ui->NDKLocationLineEdit->text(),
        m_ui->NDKToolchainVersionLabel->text(),
        m_ui->AntLocationLabel->text(),
        m_ui->AntLocationLineEdit->text(),
        m_ui->GdbLocationLabel->text(),
        m_ui->GdbLocationLineEdit->text(),
        m_ui->GdbserverLocationLabel->text(),
        m_ui->GdbserverLocationLineEdit->text(),
        m_ui->GdbLocationLabelx86->text(),
        m_ui->GdbLocationLineEditx86->text(),
        m_ui->GdbserverLocationLabelx86->text(),
        m_ui->GdbserverLocationLineEditx86->text(),
        m_ui->OpenJDKLocationLabel->text(),
        m_ui->OpenJDKLocationLineEdit->text(),
        m_ui->AVDManagerLabel->text(),
        m_ui->DataPartitionSizeLable->text(),
        m_ui->DataPartitionSizeSpinBox->text(),
    };
    // Drops the markers of keyboard shortcuts, so that a label text such as "S&DK" is found under
    // "SDK". An ampersand inside a path goes too.
    return texts.join(QLatin1Char(' ')).remove(QLatin1Char('&'));
}

bool AndroidSettingsWidget::checkSDK(const FileName &location)
{
    // Covers a cancelled folder dialog and an emptied line edit: both fail without a message box.
    if (location.isEmpty())
        return false;
    const QString adb = HostOsInfo::withExecutableSuffix(QLatin1String("platform-tools/adb"));
    const QString androidExecutable
        = HostOsInfo::withExecutableSuffix(QLatin1String("tools/android"));
    const QString androidBatch = HostOsInfo::withBatchSuffix(QLatin1String("tools/android"));
    const QString emulator = HostOsInfo::withExecutableSuffix(QLatin1String("tools/emulator"));
    const auto has = [&location](const QString &relativePath) {
        return location.pathAppended(relativePath).toFileInfo().exists();
    };
    // The android tool counts as an executable or as a batch file. Only the presence of the tools
    // is tested; none of them is run.
    if (has(adb) && (has(androidExecutable) || has(androidBatch)) && has(emulator))
        return true;
    QMessageBox::critical(this, tr("Android SDK Folder"),
        tr("\"%1\" doesn't seem to be an Android SDK top folder").arg(location.toUserOutput()));
    return false;
}

// Tests the folder's layout and, unlike checkSDK(), also stores a passing folder in the copy and
// switches the controls that depend on the NDK. Callers need not store the location themselves.
bool AndroidSettingsWidget::checkNDK(const FileName &location)
{
    QWidget *const ndkDependent[]
        = { m_ui->toolchainVersionComboBox, m_ui->GdbLocationLineEdit, m_ui->GdbLocationPushButton,
              m_ui->GdbserverLocationLineEdit, m_ui->GdbserverLocationPushButton };
    // Switched off first and on again only after the tests, so both failing exits leave these
    // controls off.
    for (QWidget *widget : ndkDependent)
        widget->setEnabled(false);
    if (location.isEmpty())
        return false;
    const auto has = [&location](const char *relativePath) {
        return location.pathAppended(QLatin1String(relativePath)).toFileInfo().exists();
    };
    if (!has("platforms") || !has("toolchains") || !has("sources/cxx-stl")) {
        QMessageBox::critical(this, tr("Android NDK Folder"),
            tr("\"%1\" doesn't seem to be an Android NDK top folder").arg(location.toUserOutput()));
        return false;
    }
    m_editedSettings.ndkLocation = location;
    for (QWidget *widget : ndkDependent)
        widget->setEnabled(true);
    return true;
}

void AndroidSettingsWidget::fillToolchainVersions()
{
    // Asks AndroidConfigurations, not the copy, so a new NDK folder has to be handed over before
    // this call.
    const QStringList versions = configurations().availableNdkToolchainVersions();
    // Read before clear(), which empties the current text and so lets
    // toolchainVersionIndexChanged() overwrite the field. Adding items to the empty box then makes
    // the first one current, until the index is set below.
    const QString stored = m_editedSettings.ndkToolchainVersion;
    // Every change of the current text below is stored and handed over, as the user's choice
    // would be.
    m_ui->toolchainVersionComboBox->clear();
    m_ui->toolchainVersionComboBox->addItems(versions);
    // With "4.6" and "4.8" in the list, a stored "4.8" gives index 1. A version that is not in the
    // list gives -1, which means no current item.
    if (stored.isEmpty())
        m_ui->toolchainVersionComboBox->setCurrentIndex(0);
    else
        m_ui->toolchainVersionComboBox->setCurrentIndex(versions.indexOf(stored));
}

void AndroidSettingsWidget::reloadAvds()
{
    m_avdModel.setAvdList(configurations().listAVDs());
    // The reset drops the current row: Remove and Start wait for the next choice.
    m_ui->AVDRemovePushButton->setEnabled(false);
    m_ui->AVDStartPushButton->setEnabled(false);
}

void AndroidSettingsWidget::sdkLocationEditingFinished()
{
    if (!isNewText(m_ui->SDKLocationLineEdit))
        return;
    const FileName location = FileName::fromUserInput(m_ui->SDKLocationLineEdit->text());
    if (!checkSDK(location)) {
        m_ui->AVDManagerFrame->setEnabled(false);
        return;
    }
    markInvalid(m_ui->SDKLocationLineEdit, false);
    m_editedSettings.sdkLocation = location;
    // Must come before reloadAvds(), which asks AndroidConfigurations for the AVDs and would
    // otherwise do so while the earlier folder is still in force there.
    saveSettings(true);
    reloadAvds();
    m_ui->AVDManagerFrame->setEnabled(true);
}

void AndroidSettingsWidget::ndkLocationEditingFinished()
{
    if (!isNewText(m_ui->NDKLocationLineEdit))
        return;
    if (!checkNDK(FileName::fromUserInput(m_ui->NDKLocationLineEdit->text())))
        return;
    markInvalid(m_ui->NDKLocationLineEdit, false);
    // checkNDK() has already put the folder into the copy. Handing it over comes before the fill,
    // which reads the versions from AndroidConfigurations.
    saveSettings(true);
    fillToolchainVersions();
}

bool AndroidSettingsWidget::takePath(QLineEdit *lineEdit, FileName &field)
{
    const FileName location = FileName::fromUserInput(lineEdit->text());
    if (location.isEmpty())
        return true;
    if (!location.toFileInfo().exists())
        return false;
    field = location;
    return true;
}

// The build and signing steps need these tools later; a path that silently stayed behind would
// only show there.
void AndroidSettingsWidget::reportMissingPath(
    const QString &title, QLineEdit *lineEdit, const QString &text)
{
    QMessageBox::critical(
        this, title, text.arg(FileName::fromUserInput(lineEdit->text()).toUserOutput()));
}

void AndroidSettingsWidget::antLocationEditingFinished()
{
    if (!isNewText(m_ui->AntLocationLineEdit))
        return;
    if (!takePath(m_ui->AntLocationLineEdit, m_editedSettings.antLocation))
        reportMissingPath(tr("Ant Location"), m_ui->AntLocationLineEdit,
            tr("\"%1\" doesn't exist, so it was not taken as the Ant location"));
}

void AndroidSettingsWidget::gdbLocationEditingFinished()
{
    // The result is not used: a path that does not exist brings no message and leaves the earlier
    // one in the copy. With no message box to take the focus, this slot and the three like it need
    // no isNewText().
    takePath(m_ui->GdbLocationLineEdit, m_editedSettings.gdbLocation);
}

void AndroidSettingsWidget::gdbserverLocationEditingFinished()
{
    takePath(m_ui->GdbserverLocationLineEdit, m_editedSettings.gdbserverLocation);
}

void AndroidSettingsWidget::gdbLocationX86EditingFinished()
{
    takePath(m_ui->GdbLocationLineEditx86, m_editedSettings.x86GdbLocation);
}

void AndroidSettingsWidget::gdbserverLocationX86EditingFinished()
{
    takePath(m_ui->GdbserverLocationLineEditx86, m_editedSettings.x86GdbserverLocation);
}

void AndroidSettingsWidget::openJDKLocationEditingFinished()
{
    if (!isNewText(m_ui->OpenJDKLocationLineEdit))
        return;
    if (!takePath(m_ui->OpenJDKLocationLineEdit, m_editedSettings.openJDKLocation))
        reportMissingPath(tr("OpenJDK Location"), m_ui->OpenJDKLocationLineEdit,
            tr("\"%1\" doesn't exist, so it was not taken as the OpenJDK location"));
}

void AndroidSettingsWidget::browseSDKLocation()
{
    const FileName location = FileName::fromString(QFileDialog::getExistingDirectory(
        this, tr("Select Android SDK folder"), QString(), QFileDialog::ShowDirsOnly));
    if (!checkSDK(location))
        return;
    m_ui->SDKLocationLineEdit->setText(location.toUserOutput());
    // Makes isNewText() answer true even for the folder that was there before, so that it is
    // handed over and the AVD list is read again.
    m_checkedTexts.remove(m_ui->SDKLocationLineEdit);
    sdkLocationEditingFinished();
}

void AndroidSettingsWidget::browseNDKLocation()
{
    const FileName location = FileName::fromString(QFileDialog::getExistingDirectory(
        this, tr("Select Android NDK folder"), QString(), QFileDialog::ShowDirsOnly));
    // Even a folder that fails changes the NDK rows: the field's text needs its check again.
    m_checkedTexts.remove(m_ui->NDKLocationLineEdit);
    if (!checkNDK(location))
        return;
    m_ui->NDKLocationLineEdit->setText(location.toUserOutput());
    ndkLocationEditingFinished();
}

void AndroidSettingsWidget::browseFile(const QString &caption, const FileName &start,
    QLineEdit *lineEdit, void (AndroidSettingsWidget::*editingFinished)())
{
    const QString file = QFileDialog::getOpenFileName(this, caption, start.toString());
    if (file.isEmpty())
        return;
    // Setting the text from code does not finish an edit, so the slot is called directly. Passing
    // it as a member pointer lets the four debugger fields share this function.
    lineEdit->setText(FileName::fromString(file).toUserOutput());
    (this->*editingFinished)();
}

void AndroidSettingsWidget::browseAntLocation()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Select ant Script"),
        QDir::homePath(), HostOsInfo::withBatchSuffix(QLatin1String("ant")));
    if (file.isEmpty())
        return;
    m_ui->AntLocationLineEdit->setText(file);
    // A path reported as missing may exist by now, so the same text has to be checked again.
    m_checkedTexts.remove(m_ui->AntLocationLineEdit);
    antLocationEditingFinished();
}

void AndroidSettingsWidget::browseGdbLocation()
{
    // The dialog starts at the gdb that AndroidConfigurations reports for ARM, which need not be
    // the path now in the line edit.
    browseFile(tr("Select gdb executable"), configurations().gdbCommand(Abi::ArmArchitecture),
        m_ui->GdbLocationLineEdit, &AndroidSettingsWidget::gdbLocationEditingFinished);
}

void AndroidSettingsWidget::browseGdbserverLocation()
{
    browseFile(tr("Select gdbserver android executable"),
        configurations().gdbserverCommand(Abi::ArmArchitecture), m_ui->GdbserverLocationLineEdit,
        &AndroidSettingsWidget::gdbserverLocationEditingFinished);
}

void AndroidSettingsWidget::browseGdbLocationX86()
{
    browseFile(tr("Select gdb executable"), configurations().gdbCommand(Abi::X86Architecture),
        m_ui->GdbLocationLineEditx86, &AndroidSettingsWidget::gdbLocationX86EditingFinished);
}

void AndroidSettingsWidget::browseGdbserverLocationX86()
{
    browseFile(tr("Select gdbserver android executable"),
        configurations().gdbserverCommand(Abi::X86Architecture), m_ui->GdbserverLocationLineEditx86,
        &AndroidSettingsWidget::gdbserverLocationX86EditingFinished);
}

// The JDK is used as a folder (its "bin" holds keytool and jarsigner), so a folder is chosen.
void AndroidSettingsWidget::browseOpenJDKLocation()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select OpenJDK path"),
        configurations().openJDKLocation().toString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    m_ui->OpenJDKLocationLineEdit->setText(FileName::fromString(folder).toUserOutput());
    m_checkedTexts.remove(m_ui->OpenJDKLocationLineEdit);
    openJDKLocationEditingFinished();
}

// Runs for the user's choice and also for the changes that fillToolchainVersions() makes, so the
// version can be empty for a moment.
void AndroidSettingsWidget::toolchainVersionIndexChanged(const QString &version)
{
    m_editedSettings.ndkToolchainVersion = version;
    saveSettings(true);
}

void AndroidSettingsWidget::addAVD()
{
    configurations().createAVD(0);
    reloadAvds();
}

void AndroidSettingsWidget::removeAVD()
{
    const QModelIndex current = m_ui->AVDTableView->currentIndex();
    if (!current.isValid())
        return;
    configurations().deleteAVD(m_avdModel.avdName(current));
    reloadAvds();
}

void AndroidSettingsWidget::startAVD()
{
    const QModelIndex current = m_ui->AVDTableView->currentIndex();
    if (!current.isValid())
        return;
    int apiLevel = -1;
    QString error;
    QString details;
    configurations().launchAVD(&apiLevel, m_avdModel.avdName(current), &error, &details);
    if (!error.isEmpty())
        AndroidConfigurations::showToolError(this, tr("Start AVD Error"), error, details);
}

void AndroidSettingsWidget::avdActivated(const QModelIndex &index)
{
    m_ui->AVDRemovePushButton->setEnabled(index.isValid());
    m_ui->AVDStartPushButton->setEnabled(index.isValid());
}

void AndroidSettingsWidget::dataPartitionSizeEditingFinished()
{
    // Goes into the copy only, so the new size waits for the next hand-over.
    m_editedSettings.partitionSize = unsigned(m_ui->DataPartitionSizeSpinBox->value());
}

void AndroidSettingsWidget::manageAVD()
{
    // Has no parent: the process object is deleted when the tool finishes or when the page goes,
    // whichever comes first.
    auto avdManager = new QProcess;
    connect(avdManager, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), avdManager,
        &QObject::deleteLater);
    // The AVD manager does not outlive the page.
    connect(this, &QObject::destroyed, avdManager, [avdManager] {
        // The process object is the connection's context, so this does not run once that object
        // has been deleted.
        if (avdManager->state() != QProcess::NotRunning) {
            avdManager->kill();
            // Waits at most two seconds for the kill to take effect, so that the object is not
            // normally deleted while its process still runs.
            avdManager->waitForFinished(2000);
        }
        // The kill can already have scheduled the deletion through finished(); asking twice still
        // deletes the object once.
        avdManager->deleteLater();
    });
    avdManager->start(configurations().androidToolCommand().toString(),
        QStringList(QLatin1String("avd")), QIODevice::ReadWrite);
}

} // namespace Internal
} // namespace Android
