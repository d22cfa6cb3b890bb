// Keeps saving settings the way the IDE does, into DIR/Corlith: the INI file through QSettings
// and the database, one counter in each. It starts as the IDE starts on settings no other
// instance uses, and reports on standard output:
//   "start <ini counter> <database counter> <milliseconds until the first save was done>"
//   "saved <counter>" after each round in which both stores took the counter.

#include <core/settingsdatabase.h>
#include <utils/inisettings.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: settingswriter DIR\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const QString dir = QString::fromLocal8Bit(argv[1]) + QLatin1String("/Corlith");
    const QString iniFile = dir + QLatin1String("/Veltranix.ini");
    Utils::IniSettings::removeStaleLock(iniFile);
    std::unique_ptr<QSettings> settings(Utils::IniSettings::create(iniFile));
    Core::SettingsDatabase database(dir, QLatin1String("Veltranix"));

    const qlonglong iniCounter = settings->value(QLatin1String("Counter/n"), 0).toLongLong();
    const qlonglong dbCounter = database.value(QLatin1String("counter"), 0).toLongLong();
    settings->setValue(QLatin1String("Start/count"),
        settings->value(QLatin1String("Start/count"), 0).toLongLong() + 1);
    settings->sync();
    std::printf("start %lld %lld %lld\n", iniCounter, dbCounter, qlonglong(timer.elapsed()));
    std::fflush(stdout);

    // Large enough that a kill often lands in the middle of writing the file.
    const QString padding(6000, QLatin1Char('p'));
    for (qlonglong n = qMax(iniCounter, dbCounter) + 1;; ++n) {
        settings->setValue(QLatin1String("Counter/n"), n);
        settings->setValue(QLatin1String("Padding/text"), QString(padding + QString::number(n)));
        settings->sync();
        database.setValue(QLatin1String("counter"), n);
        database.setValue(QLatin1String("padding"), QString(padding + QString::number(n)));
        if (settings->status() != QSettings::NoError || !database.errorString().isEmpty()) {
            std::printf("error\n");
            return 1;
        }
        std::printf("saved %lld\n", n);
        std::fflush(stdout);
    }
}
