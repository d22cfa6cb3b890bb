#include "baseqtversion.h"

#include <buildora/toolchain.h>
#include <buildora/toolchainmanager.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>

#include <atomic>

namespace Versiona {

static const char idKey[] = "Id";
static const char displayNameKey[] = "Name";
static const char qmakeKey[] = "QMakePath";
static const char autodetectedKey[] = "isAutodetected";
static const char autodetectionSourceKey[] = "autodetectionSource";
static const char mkspecKey[] = "Mkspec";

static std::atomic<int> s_lastUniqueId { 0 };

static int nextUniqueId()
{
    return ++s_lastUniqueId;
}

class BaseQtVersionPrivate
{
public:
    BaseQtVersionPrivate() = default;
    // A copy asks its own qmake.
    BaseQtVersionPrivate(const BaseQtVersionPrivate &other)
        : id(other.id)
        , displayName(other.displayName)
        , qmakeCommand(other.qmakeCommand)
        , autodetected(other.autodetected)
        , autodetectionSource(other.autodetectionSource)
        , mkspec(other.mkspec)
        , abisComputed(other.abisComputed)
        , abis(other.abis)
    {}

    int id = 0;
    QString displayName;
    Utils::FileName qmakeCommand;
    bool autodetected = false;
    QString autodetectionSource;
    QString mkspec;
    mutable bool abisComputed = false;
    mutable QList<Buildora::Abi> abis;
    // What qmake printed, and the file it came from as it was then: each query would start a
    // process, and the Android layers ask for several properties per operation. Build steps ask
    // from their own threads, so all four are behind the lock.
    mutable QMutex queryMutex;
    mutable QByteArray queryOutput;
    mutable QString queriedCommand;
    mutable QDateTime queriedModified;
    mutable qint64 queriedSize = -1;
};

BaseQtVersion::BaseQtVersion()
    : d(new BaseQtVersionPrivate)
{
    d->id = nextUniqueId();
}

BaseQtVersion::BaseQtVersion(
    const Utils::FileName &qmakeCommand, bool isAutodetected, const QString &autodetectionSource)
    : d(new BaseQtVersionPrivate)
{
    d->id = nextUniqueId();
    d->qmakeCommand = qmakeCommand;
    d->autodetected = isAutodetected;
    d->autodetectionSource = autodetectionSource;
    d->displayName = QCoreApplication::translate("QtVersion", "Qt (%1)")
                         .arg(qmakeCommand.toUserOutput());
}

BaseQtVersion::BaseQtVersion(const BaseQtVersion &other)
    : d(new BaseQtVersionPrivate(*other.d))
{
}

BaseQtVersion::~BaseQtVersion()
{
    delete d;
}

int BaseQtVersion::uniqueId() const
{
    return d->id;
}

QString BaseQtVersion::displayName() const
{
    return d->displayName;
}

void BaseQtVersion::setDisplayName(const QString &name)
{
    d->displayName = name;
}

Utils::FileName BaseQtVersion::qmakeCommand() const
{
    return d->qmakeCommand;
}

bool BaseQtVersion::isAutodetected() const
{
    return d->autodetected;
}

QString BaseQtVersion::autodetectionSource() const
{
    return d->autodetectionSource;
}

QString BaseQtVersion::mkspec() const
{
    return d->mkspec;
}

void BaseQtVersion::setMkspec(const QString &mkspec)
{
    d->mkspec = mkspec;
}

bool BaseQtVersion::isValid() const
{
    return invalidReason().isEmpty();
}

QString BaseQtVersion::invalidReason() const
{
    if (d->qmakeCommand.isEmpty())
        return QCoreApplication::translate("QtVersion", "No qmake path set");
    const QFileInfo qmake = d->qmakeCommand.toFileInfo();
    if (!qmake.isFile() || !qmake.isExecutable())
        return QCoreApplication::translate("QtVersion", "qmake does not exist or is not executable");
    return QString();
}

QList<Buildora::Abi> BaseQtVersion::qtAbis() const
{
    if (!d->abisComputed) {
        d->abis = computeAbis();
        d->abisComputed = true;
    }
    return d->abis;
}

Core::FeatureSet BaseQtVersion::availableFeatures() const
{
    return Core::FeatureSet(Core::Feature("Versiona.Wizards.FeatureQt"));
}

QString BaseQtVersion::targetPlatformName() const
{
    return QString();
}

QString BaseQtVersion::targetPlatformDisplayName() const
{
    return QString();
}

QString BaseQtVersion::qmakeProperty(const QByteArray &name) const
{
    if (d->qmakeCommand.isEmpty())
        return QString();
    const QString command = d->qmakeCommand.toString();
    const QFileInfo info(command);
    QMutexLocker locker(&d->queryMutex);
    if (command != d->queriedCommand || info.lastModified() != d->queriedModified
        || info.size() != d->queriedSize) {
        d->queriedCommand.clear();
        d->queryOutput.clear();
        QProcess qmake;
        qmake.start(command, QStringList(QLatin1String("-query")));
        if (!qmake.waitForFinished(30000)) {
            qmake.kill();
            qmake.waitForFinished(1000);
            return QString();
        }
        // A qmake that failed is asked again next time.
        if (qmake.exitStatus() != QProcess::NormalExit || qmake.exitCode() != 0)
            return queryProperty(qmake.readAllStandardOutput(), name);
        d->queryOutput = qmake.readAllStandardOutput();
        d->queriedCommand = command;
        d->queriedModified = info.lastModified();
        d->queriedSize = info.size();
    }
    return queryProperty(d->queryOutput, name);
}

QString BaseQtVersion::queryProperty(const QByteArray &queryOutput, const QByteArray &name)
{
    const QByteArray key = name + ':';
    const QList<QByteArray> lines = queryOutput.split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(key))
            return QString::fromLocal8Bit(line.mid(key.size()).trimmed());
    }
    return QString();
}

QString BaseQtVersion::gdbDebuggingHelperLibrary() const
{
    return QString();
}

Buildora::ToolChain *BaseQtVersion::preferredToolChain(const QString &mkspec) const
{
    const QList<Buildora::Abi> abis = qtAbis();
    Buildora::ToolChain *fallback = nullptr;
    for (Buildora::ToolChain *tc : Buildora::ToolChainManager::instance()->toolChains()) {
        if (!tc->isValid() || !abis.contains(tc->targetAbi()))
            continue;
        if (!mkspec.isEmpty() && tc->proposedMkspecs().contains(mkspec))
            return tc;
        if (!fallback)
            fallback = tc;
    }
    return fallback;
}

QVariantMap BaseQtVersion::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(idKey), d->id);
    map.insert(QLatin1String(displayNameKey), d->displayName);
    map.insert(QLatin1String(qmakeKey), d->qmakeCommand.toString());
    map.insert(QLatin1String(autodetectedKey), d->autodetected);
    map.insert(QLatin1String(autodetectionSourceKey), d->autodetectionSource);
    map.insert(QLatin1String(mkspecKey), d->mkspec);
    return map;
}

void BaseQtVersion::fromMap(const QVariantMap &map)
{
    bool ok = false;
    const int id = map.value(QLatin1String(idKey)).toInt(&ok);
    if (ok && id > 0) {
        d->id = id;
        // Later versions must not reuse the restored id.
        int last = s_lastUniqueId.load();
        while (last < id && !s_lastUniqueId.compare_exchange_weak(last, id)) { }
    }
    d->displayName = map.value(QLatin1String(displayNameKey)).toString();
    d->qmakeCommand = Utils::FileName::fromString(map.value(QLatin1String(qmakeKey)).toString());
    d->autodetected = map.value(QLatin1String(autodetectedKey)).toBool();
    d->autodetectionSource = map.value(QLatin1String(autodetectionSourceKey)).toString();
    d->mkspec = map.value(QLatin1String(mkspecKey)).toString();
    d->abisComputed = false;
}

} // namespace Versiona
