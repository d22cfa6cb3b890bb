// The device and virtual device operations of AndroidConfigurations: they ask adb, the android
// tool and the emulator of the configured SDK.

#include "androidconfigurations.h"

#include "ui_addnewavddialog.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace Android {
namespace Internal {

static const QIODevice::OpenMode toolOpenMode = QIODevice::ReadWrite;

// Runs a tool and waits for it without a time limit; a tool that cannot be run is terminated.
static bool runToEnd(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, toolOpenMode);
    if (!process.waitForFinished(-1)) {
        process.terminate();
        return false;
    }
    return true;
}

// Ends a tool that still runs before its process object goes (a QProcess deleted while its
// program runs kills it too, but complains).
static void endProcess(QProcess *process)
{
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(2000);
    }
}

bool AndroidConfigurations::lessByApiLevel(const AndroidDeviceEntry &a, const AndroidDeviceEntry &b)
{
    return a.apiLevel < b.apiLevel;
}

void AndroidConfigurations::setEmulatorWaitTimes(int bootTimeoutMs, int settleMs)
{
    m_emulatorBootTimeoutMs = bootTimeoutMs;
    m_emulatorSettleMs = settleMs;
}

int AndroidConfigurations::deviceApiLevel(const QString &serial) const
{
    QProcess adb;
    if (!runToEnd(adb, adbCommand().toString(),
            { QLatin1String("-s"), serial, QLatin1String("shell"), QLatin1String("getprop"),
                QLatin1String("ro.build.version.sdk") })) {
        return -1;
    }
    return apiLevelFromOutput(adb.readAllStandardOutput());
}

int AndroidConfigurations::apiLevelFromOutput(const QByteArray &output)
{
    return QString::fromLatin1(output).trimmed().toInt();
}

QVector<AndroidDeviceEntry> AndroidConfigurations::attachedDevices(int apiLevel) const
{
    QVector<AndroidDeviceEntry> devices;
    QProcess adb;
    if (!runToEnd(adb, adbCommand().toString(), { QLatin1String("devices") }))
        return devices;
    for (AndroidDeviceEntry device : devicesFromOutput(adb.readAllStandardOutput())) {
        // A device that is offline, unauthorized or out of reach answers no query.
        device.apiLevel = device.isReady() ? deviceApiLevel(device.serial) : -1;
        if (apiLevel == -1 || device.apiLevel == apiLevel)
            devices.append(device);
    }
    std::sort(devices.begin(), devices.end(), &AndroidConfigurations::lessByApiLevel);
    return devices;
}

QVector<AndroidDeviceEntry> AndroidConfigurations::devicesFromOutput(const QByteArray &output)
{
    QVector<AndroidDeviceEntry> devices;
    QList<QByteArray> lines = output.trimmed().split('\n');
    // A starting adb server may announce itself ("* daemon started successfully") before the
    // heading; no serial starts with "*".
    while (!lines.isEmpty() && lines.first().startsWith('*'))
        lines.removeFirst();
    if (!lines.isEmpty())
        lines.removeFirst();
    for (const QByteArray &rawLine : qAsConst(lines)) {
        if (rawLine.trimmed().isEmpty() || rawLine.startsWith('*'))
            continue;
        const int tab = rawLine.indexOf('\t');
        AndroidDeviceEntry device;
        device.serial = QString::fromLatin1(tab < 0 ? rawLine : rawLine.left(tab)).trimmed();
        if (tab >= 0)
            device.state = QString::fromLatin1(rawLine.mid(tab + 1)).trimmed();
        devices.append(device);
    }
    return devices;
}

QVector<AndroidDeviceEntry> AndroidConfigurations::listAVDs() const
{
    QVector<AndroidDeviceEntry> avds;
    QProcess android;
    if (!runToEnd(android, androidToolCommand().toString(),
            { QLatin1String("list"), QLatin1String("avd") })) {
        return avds;
    }
    avds = avdsFromOutput(android.readAllStandardOutput());
    std::sort(avds.begin(), avds.end(), &AndroidConfigurations::lessByApiLevel);
    return avds;
}

QVector<AndroidDeviceEntry> AndroidConfigurations::avdsFromOutput(const QByteArray &output)
{
    QVector<AndroidDeviceEntry> avds;
    QList<QByteArray> lines = output.trimmed().split('\n');
    if (!lines.isEmpty())
        lines.removeFirst();
    // One record serves every block: a block without a "Target:" or "ABI:" line keeps the value
    // of the block before it.
    AndroidDeviceEntry avd;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines.at(i));
        if (!line.contains(QLatin1String("Name:")))
            continue;
        avd.serial = line.mid(line.indexOf(QLatin1Char(':')) + 2).trimmed();
        for (++i; i < lines.size(); ++i) {
            const QString blockLine = QString::fromLatin1(lines.at(i));
            if (blockLine.contains(QLatin1String("---------")))
                break;
            const QString lastWord = blockLine.mid(blockLine.lastIndexOf(QLatin1Char(' ')));
            if (blockLine.contains(QLatin1String("Target:")))
                avd.apiLevel = QString(lastWord).remove(QLatin1Char(')')).trimmed().toInt();
            if (blockLine.contains(QLatin1String("ABI:")))
                avd.cpuAbi = lastWord.trimmed();
        }
        avds.append(avd);
    }
    return avds;
}

// What a tool printed, for the user: its standard output and error as text, trimmed.
static QString toolOutput(QProcess &process)
{
    const QByteArray out = process.readAllStandardOutput().trimmed();
    const QByteArray err = process.readAllStandardError().trimmed();
    QString text = QString::fromLocal8Bit(out);
    if (!out.isEmpty() && !err.isEmpty())
        text += QLatin1Char('\n');
    return text + QString::fromLocal8Bit(err);
}

bool AndroidConfigurations::runCreateAVD(
    const QString &target, const QString &name, int sdCardSize, QString *errorMessage) const
{
    // The tool would take "-n" with an empty argument and fail on its own terms.
    if (name.trimmed().isEmpty()) {
        if (errorMessage)
            *errorMessage = tr("The AVD needs a name.");
        return false;
    }
    QProcess android;
    android.setProcessChannelMode(QProcess::SeparateChannels);
    android.start(androidToolCommand().toString(),
        { QLatin1String("create"), QLatin1String("avd"), QLatin1String("-a"), QLatin1String("-t"),
            target, QLatin1String("-n"), name, QLatin1String("-c"),
            QString::fromLatin1("%1M").arg(sdCardSize) },
        toolOpenMode);
    if (!android.waitForStarted(30000)) {
        if (errorMessage) {
            *errorMessage = tr("Cannot run \"%1\": %2")
                                .arg(androidToolCommand().toUserOutput(), android.errorString());
        }
        return false;
    }
    // The tool asks whether to make a custom hardware profile.
    android.write("no\n", 3);
    android.closeWriteChannel();
    if (!android.waitForFinished(-1)) {
        android.terminate();
        if (errorMessage)
            *errorMessage = android.errorString();
        return false;
    }
    if (android.exitStatus() == QProcess::NormalExit && android.exitCode() == 0)
        return true;
    if (errorMessage)
        *errorMessage = toolOutput(android);
    return false;
}

bool AndroidConfigurations::createAVD(int minApiLevel)
{
    QDialog dialog;
    Ui::AddNewAVDDialog ui;
    ui.setupUi(&dialog);
    QStringListModel targets(listSdkTargets(minApiLevel));
    ui.targetComboBox->setModel(&targets);
    if (targets.rowCount() == 0) {
        QMessageBox::critical(nullptr, tr("Create AVD Error"),
            tr("Cannot create a new AVD, not enough android SDKs available\n"
               "Please install one SDK with api version >=%1")
                .arg(minApiLevel));
        return false;
    }
    ui.nameLineEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QLatin1String("\\S+")), ui.nameLineEdit));
    // A refused name brings the dialog back, as the user left it.
    while (dialog.exec() == QDialog::Accepted) {
        if (ui.nameLineEdit->text().isEmpty()) {
            QMessageBox::critical(nullptr, tr("Create AVD Error"),
                tr("Cannot create a new AVD without a name.\nPlease enter a name for the AVD."));
            continue;
        }
        QString error;
        if (runCreateAVD(ui.targetComboBox->currentText(), ui.nameLineEdit->text(),
                ui.sizeSpinBox->value(), &error)) {
            return true;
        }
        QMessageBox::critical(nullptr, tr("Create AVD Error"),
            tr("Cannot create the AVD \"%1\":\n%2").arg(ui.nameLineEdit->text(), error));
        return false;
    }
    return false;
}

bool AndroidConfigurations::deleteAVD(const QString &name) const
{
    QProcess android;
    if (!runToEnd(android, androidToolCommand().toString(),
            { QLatin1String("delete"), QLatin1String("avd"), QLatin1String("-n"), name })) {
        return false;
    }
    return android.exitStatus() == QProcess::NormalExit && android.exitCode() == 0;
}

QString AndroidConfigurations::launchAVD(int *apiLevel, const QString &name, QString *errorMessage)
{
    int level = apiLevel ? *apiLevel : -1;
    QString avdName = name;
    bool dialogOffered = false;
    while (avdName.isEmpty()) {
        for (const AndroidDeviceEntry &avd : listAVDs()) {
            if (avd.apiLevel >= level) {
                level = avd.apiLevel;
                avdName = avd.serial;
                break;
            }
        }
        if (!avdName.isEmpty())
            break;
        if (dialogOffered)
            return QString();
        // Called in this object's thread (both callers are in the GUI thread), the dialog runs
        // at once and the next round sees the new AVD.
        QMetaObject::invokeMethod(this, "createAVD", Qt::AutoConnection, Q_ARG(int, level));
        dialogOffered = true;
    }
    if (apiLevel)
        *apiLevel = level;

    // The emulator outlives this call: its process object goes when it ends, and it is ended
    // with this object (at the latest when the plugin unloads).
    auto emulator = new QProcess;
    QPointer<QProcess> emulatorGuard(emulator);
    connect(emulator, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), emulator,
        &QObject::deleteLater);
    connect(this, &QObject::destroyed, [emulatorGuard] {
        if (!emulatorGuard)
            return;
        endProcess(emulatorGuard);
        delete emulatorGuard.data();
    });
    // The emulator's chatter is read as it comes and only its latest part kept, for the report
    // of an emulator that ends before it booted; keeping all would grow for as long as it runs.
    // Output and error apart, as they arrive in no fixed order between the two.
    auto chatter = std::make_shared<QPair<QByteArray, QByteArray>>();
    const auto keepTail = [emulator, chatter] {
        static const int kept = 16 * 1024;
        chatter->first.append(emulator->readAllStandardOutput());
        chatter->second.append(emulator->readAllStandardError());
        for (QByteArray *tail : { &chatter->first, &chatter->second }) {
            if (tail->size() > kept)
                tail->remove(0, tail->size() - kept);
        }
    };
    connect(emulator, &QProcess::readyReadStandardOutput, emulator, keepTail);
    connect(emulator, &QProcess::readyReadStandardError, emulator, keepTail);
    // -1 while the emulator runs, then its exit code.
    auto exitCode = std::make_shared<int>(-1);
    connect(emulator, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), emulator,
        [exitCode, keepTail](int code) {
            keepTail();
            *exitCode = qMax(code, 0);
        });
    emulator->setProcessChannelMode(QProcess::SeparateChannels);
    emulator->start(emulatorCommand().toString(),
        { QLatin1String("-partition-size"), QString::number(settings().partitionSize),
            QLatin1String("-avd"), avdName },
        toolOpenMode);
    if (!emulator->waitForStarted(-1)) {
        if (errorMessage) {
            *errorMessage = tr("Cannot start the emulator for the AVD \"%1\": %2")
                                .arg(avdName, emulator->errorString());
        }
        delete emulator;
        return QString();
    }

    if (!waitForEmulator(emulator, avdName)) {
        if (*exitCode >= 0 && errorMessage) {
            *errorMessage
                = tr("The emulator for the AVD \"%1\" ended before it booted (exit code %2):\n%3")
                      .arg(avdName)
                      .arg(*exitCode)
                      .arg(QString::fromLocal8Bit(
                          QByteArray(chatter->first.trimmed() + '\n' + chatter->second.trimmed())
                              .trimmed()));
        }
        return QString();
    }

    QProcess adb;
    if (!runToEnd(adb, adbCommand().toString(), { QLatin1String("devices") }))
        return QString();

    for (const AndroidDeviceEntry &device : attachedDevices(level)) {
        if (device.apiLevel == level && device.isReady())
            return device.serial;
    }
    return QString();
}

// Waits for "adb -e wait-for-device" and then a little longer, for the booted system to settle.
// The user interface goes on meanwhile, behind a progress dialog whose Cancel ends the wait; so
// do the end of the emulator and the boot time-out.
bool AndroidConfigurations::waitForEmulator(QProcess *emulator, const QString &avdName)
{
    enum Outcome { Waiting, Reached, Failed };
    Outcome outcome = Waiting;
    QEventLoop loop;
    const auto finish = [&outcome, &loop](Outcome result) {
        if (outcome != Waiting)
            return;
        outcome = result;
        loop.quit();
    };

    QPointer<QProcess> emulatorGuard(emulator);
    connect(emulator, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
        [&finish] { finish(Failed); });

    std::unique_ptr<QProgressDialog> progress;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progress.reset(new QProgressDialog(
            tr("Waiting for the Android virtual device \"%1\" to start...").arg(avdName),
            tr("Cancel"), 0, 0));
        progress->setWindowTitle(tr("Starting Android Virtual Device"));
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        connect(progress.get(), &QProgressDialog::canceled, &loop, [&finish] { finish(Failed); });
        progress->show();
    }

    QTimer bootTimer;
    bootTimer.setSingleShot(true);
    connect(&bootTimer, &QTimer::timeout, &loop, [&finish] { finish(Failed); });

    QProcess adb;
    adb.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&adb, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
        [&finish] { finish(Reached); });
    connect(&adb, &QProcess::errorOccurred, &loop, [&finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(Failed);
    });

    if (!emulatorGuard || emulatorGuard->state() == QProcess::NotRunning)
        return false;
    adb.start(adbCommand().toString(), { QLatin1String("-e"), QLatin1String("wait-for-device") },
        toolOpenMode);
    bootTimer.start(m_emulatorBootTimeoutMs);
    loop.exec();
    bootTimer.stop();
    if (outcome != Reached) {
        endProcess(&adb);
        return false;
    }

    outcome = Waiting;
    QTimer::singleShot(m_emulatorSettleMs, &loop, [&finish] { finish(Reached); });
    loop.exec();
    return outcome == Reached;
}

QString AndroidConfigurations::deviceSerialForDeployment(int *apiLevel, QString *errorMessage)
{
    const int requested = apiLevel ? *apiLevel : -1;
    QStringList notReady;
    for (const AndroidDeviceEntry &device : attachedDevices(-1)) {
        if (!device.isReady()) {
            notReady.append(device.stateDescription());
            continue;
        }
        if (device.apiLevel >= requested) {
            if (apiLevel)
                *apiLevel = device.apiLevel;
            return device.serial;
        }
    }
    // The user means the attached device: starting or creating an AVD instead would hide why
    // it cannot be used.
    if (!notReady.isEmpty()) {
        if (errorMessage)
            *errorMessage = notReady.join(QLatin1Char('\n'));
        return QString();
    }
    return launchAVD(apiLevel, QString(), errorMessage);
}

} // namespace Internal
} // namespace Android
