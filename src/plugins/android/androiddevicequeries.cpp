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
#include <QTextCodec>
#include <QTextDecoder>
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

// The latest lines a tool printed on one channel, decoded as they arrive: a character split
// between two reads is decoded whole, lines are dropped whole from the front, and a line longer
// than any reader needs keeps only its start. Memory stays bounded however long the tool talks.
class OutputTail
{
public:
    void append(const QByteArray &bytes)
    {
        const QString text = m_decoder->toUnicode(bytes);
        int start = 0;
        while (start < text.size()) {
            const int end = text.indexOf(QLatin1Char('\n'), start);
            extendLine(text.midRef(start, (end < 0 ? text.size() : end) - start));
            if (end < 0)
                break;
            endLine();
            start = end + 1;
        }
    }

    // The lines kept, the unfinished last one included.
    QStringList lines() const
    {
        QStringList result = m_lines;
        if (!m_line.isEmpty())
            result.append(m_line);
        return result;
    }

    int droppedLines() const { return m_dropped; }

    QString lastMeaningfulLine() const
    {
        const QStringList all = lines();
        for (int i = all.size() - 1; i >= 0; --i) {
            const QString line = all.at(i).trimmed();
            if (!line.isEmpty())
                return line;
        }
        return QString();
    }

private:
    static const int maxLines = 500;
    static const int maxLineLength = 1000;

    void extendLine(const QStringRef &text)
    {
        if (m_lineCut)
            return;
        m_line += text;
        if (m_line.size() <= maxLineLength)
            return;
        int cut = maxLineLength;
        if (m_line.at(cut - 1).isHighSurrogate())
            --cut;
        m_line.truncate(cut);
        m_line += QChar(0x2026);
        m_lineCut = true;
    }

    void endLine()
    {
        if (m_line.endsWith(QLatin1Char('\r')))
            m_line.chop(1);
        m_lines.append(m_line);
        m_line.clear();
        m_lineCut = false;
        if (m_lines.size() > maxLines) {
            m_lines.removeFirst();
            ++m_dropped;
        }
    }

    std::unique_ptr<QTextDecoder> m_decoder { QTextCodec::codecForLocale()->makeDecoder() };
    QStringList m_lines;
    QString m_line;
    bool m_lineCut = false;
    int m_dropped = 0;
};

// What a tool printed, as the user reads it: the last line that says something (from its error
// output when it has one) for the message, and the output, then the error output, for its
// details.
struct ToolOutput
{
    OutputTail output;
    OutputTail error;

    void read(QProcess &process)
    {
        output.append(process.readAllStandardOutput());
        error.append(process.readAllStandardError());
    }

    QString lastMeaningfulLine() const
    {
        const QString line = error.lastMeaningfulLine();
        const QString text = line.isEmpty() ? output.lastMeaningfulLine() : line;
        // The message is read at a glance; the details hold the whole line.
        static const int shown = 160;
        if (text.size() <= shown)
            return text;
        return text.left(text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown)
            + QChar(0x2026);
    }

    QString details() const
    {
        QStringList parts;
        for (const OutputTail *tail : { &output, &error }) {
            QStringList lines = tail->lines();
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
                lines.removeLast();
            while (!lines.isEmpty() && lines.first().trimmed().isEmpty() && !tail->droppedLines())
                lines.removeFirst();
            if (lines.isEmpty())
                continue;
            if (tail->droppedLines()) {
                lines.prepend(AndroidConfigurations::tr("(%n earlier lines left out)", nullptr,
                    tail->droppedLines()));
            }
            parts.append(lines.join(QLatin1Char('\n')));
        }
        return parts.join(QLatin1Char('\n'));
    }

    // "<what failed>:\n<the last meaningful line>", or "<what failed>." when the tool said nothing.
    QString report(const QString &failure) const
    {
        const QString line = lastMeaningfulLine();
        if (line.isEmpty())
            return failure + QLatin1Char('.');
        return failure + QLatin1String(":\n") + line;
    }
};

void AndroidConfigurations::showToolError(
    QWidget *parent, const QString &title, const QString &text, const QString &details)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
}

bool AndroidConfigurations::runCreateAVD(const QString &target, const QString &name,
    int sdCardSize, QString *errorMessage, QString *errorDetails) const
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
            *errorMessage = tr("Cannot create the AVD \"%1\": cannot run \"%2\": %3")
                                .arg(name, androidToolCommand().toUserOutput(),
                                    android.errorString());
        }
        return false;
    }
    // The tool asks whether to make a custom hardware profile.
    android.write("no\n", 3);
    android.closeWriteChannel();
    if (!android.waitForFinished(-1)) {
        android.terminate();
        if (errorMessage)
            *errorMessage = tr("Cannot create the AVD \"%1\": %2").arg(name, android.errorString());
        return false;
    }
    if (android.exitStatus() == QProcess::NormalExit && android.exitCode() == 0)
        return true;
    ToolOutput output;
    output.read(android);
    if (errorMessage) {
        *errorMessage = output.report(android.exitStatus() == QProcess::NormalExit
                ? tr("Cannot create the AVD \"%1\" (exit code %2)").arg(name).arg(android.exitCode())
                : tr("Cannot create the AVD \"%1\": the android tool crashed").arg(name));
    }
    if (errorDetails)
        *errorDetails = output.details();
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
        QString details;
        if (runCreateAVD(ui.targetComboBox->currentText(), ui.nameLineEdit->text(),
                ui.sizeSpinBox->value(), &error, &details)) {
            return true;
        }
        showToolError(nullptr, tr("Create AVD Error"), error, details);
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

QString AndroidConfigurations::launchAVD(
    int *apiLevel, const QString &name, QString *errorMessage, QString *errorDetails)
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
    // The emulator's chatter is read as it comes and only its latest lines kept, for the report
    // of an emulator that fails to boot; keeping all would grow for as long as it runs.
    // Output and error apart, as they arrive in no fixed order between the two.
    auto chatter = std::make_shared<ToolOutput>();
    const auto readChatter = [emulator, chatter] { chatter->read(*emulator); };
    connect(emulator, &QProcess::readyReadStandardOutput, emulator, readChatter);
    connect(emulator, &QProcess::readyReadStandardError, emulator, readChatter);
    // How the emulator ended, once it has.
    struct Ending
    {
        bool crashed = false;
        int exitCode = 0;
    };
    auto ending = std::make_shared<Ending>();
    connect(emulator, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), emulator,
        [ending, readChatter](int code, QProcess::ExitStatus status) {
            readChatter();
            ending->crashed = status == QProcess::CrashExit;
            ending->exitCode = code;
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

    QString adbError;
    const EmulatorWait wait = waitForEmulator(emulator, avdName, &adbError);
    if (wait != EmulatorBooted) {
        QString message;
        switch (wait) {
        case EmulatorEnded:
            message = chatter->report(ending->crashed
                    ? tr("The emulator for the AVD \"%1\" crashed before it booted").arg(avdName)
                    : tr("The emulator for the AVD \"%1\" ended before it booted (exit code %2)")
                          .arg(avdName)
                          .arg(ending->exitCode));
            break;
        case EmulatorTimedOut: {
            // An emulator that does not come up in that time is taken as stuck: the one started
            // here is stopped; what it printed so far goes into the details.
            const int seconds = (m_emulatorBootTimeoutMs + 999) / 1000;
            message = tr("The AVD \"%1\" did not boot within %n seconds; its emulator was "
                         "stopped.",
                nullptr, seconds)
                          .arg(avdName);
            if (emulatorGuard)
                stopEmulator(emulatorGuard);
            break;
        }
        case EmulatorNotWaitedFor:
            message = tr("Cannot wait for the AVD \"%1\" to boot: %2").arg(avdName, adbError);
            break;
        case EmulatorBooted:
        case EmulatorWaitCancelled:
            break;
        }
        if (errorMessage)
            *errorMessage = message;
        if (errorDetails && !message.isEmpty())
            *errorDetails = chatter->details();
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

// Asks the emulator to end (a real one then shuts down cleanly) and kills it when it has not
// ended after a while. Only that one process is asked: other emulators the user runs stay.
void AndroidConfigurations::stopEmulator(QProcess *emulator)
{
    emulator->terminate();
    QTimer::singleShot(3000, emulator, [emulator] {
        if (emulator->state() != QProcess::NotRunning)
            emulator->kill();
    });
}

// Waits for "adb -e wait-for-device" and then a little longer, for the booted system to settle.
// The user interface goes on meanwhile, behind a progress dialog whose Cancel ends the wait; so
// do the end of the emulator and the boot time-out.
AndroidConfigurations::EmulatorWait AndroidConfigurations::waitForEmulator(
    QProcess *emulator, const QString &avdName, QString *adbError)
{
    EmulatorWait outcome = EmulatorBooted;
    bool waiting = true;
    QEventLoop loop;
    const auto finish = [&outcome, &waiting, &loop](EmulatorWait result) {
        if (!waiting)
            return;
        waiting = false;
        outcome = result;
        loop.quit();
    };

    QPointer<QProcess> emulatorGuard(emulator);
    connect(emulator, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
        [&finish] { finish(EmulatorEnded); });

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
        connect(progress.get(), &QProgressDialog::canceled, &loop,
            [&finish] { finish(EmulatorWaitCancelled); });
        progress->show();
    }

    QTimer bootTimer;
    bootTimer.setSingleShot(true);
    connect(&bootTimer, &QTimer::timeout, &loop, [&finish] { finish(EmulatorTimedOut); });

    QProcess adb;
    adb.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&adb, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
        [&finish] { finish(EmulatorBooted); });
    connect(&adb, &QProcess::errorOccurred, &loop,
        [&finish, &adb, adbError, this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            if (adbError) {
                *adbError = tr("cannot run \"%1\": %2")
                                .arg(adbCommand().toUserOutput(), adb.errorString());
            }
            finish(EmulatorNotWaitedFor);
        });

    if (!emulatorGuard || emulatorGuard->state() == QProcess::NotRunning)
        return EmulatorEnded;
    adb.start(adbCommand().toString(), { QLatin1String("-e"), QLatin1String("wait-for-device") },
        toolOpenMode);
    bootTimer.start(m_emulatorBootTimeoutMs);
    loop.exec();
    bootTimer.stop();
    if (outcome != EmulatorBooted) {
        endProcess(&adb);
        return outcome;
    }

    waiting = true;
    QTimer::singleShot(m_emulatorSettleMs, &loop, [&finish] { finish(EmulatorBooted); });
    loop.exec();
    return outcome;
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
