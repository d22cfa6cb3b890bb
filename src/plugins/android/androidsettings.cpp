/*
 * Loads, stores and compares the Android settings record. The constructor that takes a QSettings
 * object fills the fields from it first, then lets the override file replace or complete them if
 * the file's modification time differs from the stored stamp. writeSettings() stores that stamp
 * beside the fields, so loading and writing must use the same override path. Tool chain versions
 * from either source pass through toolchainVersionFromStored(), which cuts a directory name down
 * to its version.
 */
#include "androidsettings.h"

#include <utils/persistentsettings.h>

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace Android {
namespace Internal {

// These names are keys in the stored settings and, except for the partition size and the time
// stamp, in the override file too. After a renaming, values saved under the old name read as
// missing.
static const char SDKLocationKey[] = "SDKLocation";
static const char NDKLocationKey[] = "NDKLocation";
static const char NDKToolchainVersionKey[] = "NDKToolchainVersion";
static const char AntLocationKey[] = "AntLocation";
static const char GdbLocationKey[] = "GdbLocation";
static const char GdbserverLocationKey[] = "GdbserverLocation";
static const char X86GdbLocationKey[] = "X86GdbLocation";
static const char X86GdbserverLocationKey[] = "X86GdbserverLocation";
static const char OpenJDKLocationKey[] = "OpenJDKLocation";
static const char KeystoreLocationKey[] = "KeystoreLocation";
static const char PartitionSizeKey[] = "PartitionSize";
static const char ChangeTimeStampKey[] = "ChangeTimeStamp";

static const unsigned defaultPartitionSize = 1024;

// Whole seconds since the epoch, as 64 bits: the time stamp outgrows 32 bits in 2038.
static qint64 modificationTime(const QFileInfo &file)
{
    // The division drops the milliseconds: 1700000000123 becomes 1700000000. Two changes of the
    // file within one second therefore give the same stamp.
    return file.lastModified().toMSecsSinceEpoch() / 1000;
}

static Utils::FileName fileNameValue(const QVariant &value)
{
    return Utils::FileName::fromString(value.toString());
}

AndroidSettings::AndroidSettings()
    : partitionSize(defaultPartitionSize)
{
}

QString AndroidSettings::toolchainVersionFromStored(const QString &stored)
{
    // Finds a dash, a digit and at least one more digit or dot. "arm-linux-androideabi-4.4.3"
    // matches at index 21, and the text from index 22 on, "4.4.3", is returned. A plain "4.4.3"
    // has no dash and "name-4" has too little after it, so both come back unchanged.
    static const QRegularExpression versionRegExp(QStringLiteral("-\\d[\\.\\d]+"));
    const QRegularExpressionMatch match = versionRegExp.match(stored);
    // A text that is nothing but "-" and a version ("-4.6") stays as stored.
    if (match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == stored.size())
        return stored;
    if (!match.hasMatch())
        return stored;
    return stored.mid(match.capturedStart() + 1);
}

AndroidSettings::AndroidSettings(const QSettings &settings, const QString &androidXmlPath)
{
    sdkLocation = fileNameValue(settings.value(QLatin1String(SDKLocationKey)));
    ndkLocation = fileNameValue(settings.value(QLatin1String(NDKLocationKey)));
    antLocation = fileNameValue(settings.value(QLatin1String(AntLocationKey)));
    gdbLocation = fileNameValue(settings.value(QLatin1String(GdbLocationKey)));
    gdbserverLocation = fileNameValue(settings.value(QLatin1String(GdbserverLocationKey)));
    x86GdbLocation = fileNameValue(settings.value(QLatin1String(X86GdbLocationKey)));
    x86GdbserverLocation = fileNameValue(settings.value(QLatin1String(X86GdbserverLocationKey)));
    openJDKLocation = fileNameValue(settings.value(QLatin1String(OpenJDKLocationKey)));
    keystoreLocation = fileNameValue(settings.value(QLatin1String(KeystoreLocationKey)));
    // Set before the early returns below, since this constructor has no initializer for the
    // number. The default applies only if the key is missing; a stored text that is no number
    // gives 0.
    partitionSize
        = settings.value(QLatin1String(PartitionSizeKey), defaultPartitionSize).toUInt();
    ndkToolchainVersion = toolchainVersionFromStored(
        settings.value(QLatin1String(NDKToolchainVersionKey)).toString());

    // The override file wins at every start until the user installs settings while it exists;
    // then the stored time stamp equals the file's, until the file changes again.
    const QFileInfo androidXml(androidXmlPath);
    Utils::PersistentSettingsReader reader;
    if (!androidXml.isFile() || !reader.load(androidXmlPath))
        return;
    // toLongLong() also reads stamps that older versions stored as 32-bit numbers.
    const qint64 storedTimeStamp = settings.value(QLatin1String(ChangeTimeStampKey)).toLongLong();
    // A missing stamp reads as 0, so a file that writeSettings() has not recorded yet is applied.
    // Any difference counts as a change, also when an older file was put in place.
    if (storedTimeStamp == modificationTime(androidXml))
        return;

    const auto fileValue = [&reader](const char *key) {
        return fileNameValue(reader.restoreValue(QLatin1String(key)));
    };
    // These locations take the file's value even when it is empty, unlike the debugger paths
    // further down. The partition size is not read from the file.
    sdkLocation = fileValue(SDKLocationKey);
    ndkLocation = fileValue(NDKLocationKey);
    antLocation = fileValue(AntLocationKey);
    openJDKLocation = fileValue(OpenJDKLocationKey);
    keystoreLocation = fileValue(KeystoreLocationKey);
    ndkToolchainVersion = toolchainVersionFromStored(
        reader.restoreValue(QLatin1String(NDKToolchainVersionKey)).toString());

    // Debuggers the user chose are kept; the file only fills the gaps.
    if (gdbLocation.isEmpty())
        gdbLocation = fileValue(GdbLocationKey);
    if (gdbserverLocation.isEmpty())
        gdbserverLocation = fileValue(GdbserverLocationKey);
    if (x86GdbLocation.isEmpty())
        x86GdbLocation = fileValue(X86GdbLocationKey);
    if (x86GdbserverLocation.isEmpty())
        x86GdbserverLocation = fileValue(X86GdbserverLocationKey);
}

void AndroidSettings::writeSettings(QSettings &settings, const QString &androidXmlPath) const
{
    const QFileInfo androidXml(androidXmlPath);
    // The stamp marks the override file as seen, so the next load keeps the fields written here.
    // With no file there, an earlier stamp stays as it is.
    if (androidXml.exists())
        settings.setValue(QLatin1String(ChangeTimeStampKey), modificationTime(androidXml));
    settings.setValue(QLatin1String(SDKLocationKey), sdkLocation.toString());
    settings.setValue(QLatin1String(NDKLocationKey), ndkLocation.toString());
    settings.setValue(QLatin1String(NDKToolchainVersionKey), ndkToolchainVersion);
    settings.setValue(QLatin1String(AntLocationKey), antLocation.toString());
    settings.setValue(QLatin1String(OpenJDKLocationKey), openJDKLocation.toString());
    settings.setValue(QLatin1String(KeystoreLocationKey), keystoreLocation.toString());
    settings.setValue(QLatin1String(GdbLocationKey), gdbLocation.toString());
    settings.setValue(QLatin1String(GdbserverLocationKey), gdbserverLocation.toString());
    settings.setValue(QLatin1String(X86GdbLocationKey), x86GdbLocation.toString());
    settings.setValue(QLatin1String(X86GdbserverLocationKey), x86GdbserverLocation.toString());
    settings.setValue(QLatin1String(PartitionSizeKey), partitionSize);
}

bool AndroidSettings::operator==(const AndroidSettings &other) const
{
    // A field left out here would let two different records count as equal, so a new field belongs
    // here as well as in the constructor and writeSettings().
    return sdkLocation == other.sdkLocation && ndkLocation == other.ndkLocation
        && ndkToolchainVersion == other.ndkToolchainVersion && antLocation == other.antLocation
        && gdbLocation == other.gdbLocation && gdbserverLocation == other.gdbserverLocation
        && x86GdbLocation == other.x86GdbLocation
        && x86GdbserverLocation == other.x86GdbserverLocation
        && openJDKLocation == other.openJDKLocation && keystoreLocation == other.keystoreLocation
        && partitionSize == other.partitionSize;
}

} // namespace Internal
} // namespace Android
