// Wall time from process start to an open main window, and the memory held at that moment: the
// real host program (bin/veltranix with its plugins, a probe plugin reporting the moment), a
// stand-in that loads the plugins as the host does, and a bare Qt main window with 200 actions.
// Each is a process of its own, under the offscreen platform; the three alternate, so that a
// change of the machine's load falls on all of them.
//
// Usage: bench_startup [runs]   (default 15 runs of each)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

struct Run
{
    double ms = 0;
    qint64 residentKiB = -1;
};

static Run runOnce(const QString &program, const QStringList &arguments, bool *ok,
    const QString &extraPluginPath = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String("QT_QPA_PLATFORM"), QLatin1String("offscreen"));
    env.insert(QLatin1String("QT_LOGGING_RULES"), QLatin1String("qt.qpa.*=false"));
    if (extraPluginPath.isEmpty())
        env.remove(QLatin1String("VX_EXTRA_PLUGIN_PATHS"));
    else
        env.insert(QLatin1String("VX_EXTRA_PLUGIN_PATHS"), extraPluginPath);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);

    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray out;
    while (!out.contains("opened\n")) {
        if (!process.waitForReadyRead(30000)) {
            *ok = false;
            process.kill();
            process.waitForFinished();
            return Run();
        }
        out += process.readAllStandardOutput();
    }
    Run run;
    run.ms = timer.nsecsElapsed() / 1e6;
    process.waitForFinished(30000);
    out += process.readAllStandardOutput();
    *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("resident "))
            run.residentKiB = line.mid(9).toLongLong();
    }
    return run;
}

static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Side
{
    const char *label;
    std::vector<double> times;
    std::vector<double> memory;
    std::vector<double> pairRatios;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString host = QString::fromLocal8Bit(VX_HOST_EXECUTABLE);
    const QString probe = QString::fromLocal8Bit(VX_STARTUP_PROBE_DIR);
    const QString core = dir + QLatin1String("/bench_startup_core");
    const QString bare = dir + QLatin1String("/bench_startup_bare");

    QTemporaryDir hostSettings;
    QTemporaryDir coreSettings;
    QTextStream out(stdout);
    Side hostSide { "real host bin/veltranix, start to coreOpened", {}, {}, {} };
    Side coreSide { "stand-in with the core plugin, same moment", {}, {}, {} };
    Side bareSide { "bare main window with 200 actions, shown", {}, {}, {} };
    // One warm-up run of each fills the file cache, then the three alternate.
    for (int i = -1; i < runs; ++i) {
        bool ok = false;
        const Run h = runOnce(
            host, { QLatin1String("-settingspath"), hostSettings.path() }, &ok, probe);
        if (!ok) {
            out << "the host start-up failed\n";
            return 1;
        }
        const Run c = runOnce(core, QStringList(coreSettings.path()), &ok);
        if (!ok) {
            out << "the stand-in start-up failed\n";
            return 1;
        }
        const Run b = runOnce(bare, QStringList(), &ok);
        if (!ok) {
            out << "the bare start-up failed\n";
            return 1;
        }
        if (i < 0)
            continue;
        for (const auto &pair : { std::make_pair(&hostSide, h), std::make_pair(&coreSide, c),
                 std::make_pair(&bareSide, b) }) {
            pair.first->times.push_back(pair.second.ms);
            pair.first->memory.push_back(pair.second.residentKiB);
            pair.first->pairRatios.push_back(pair.second.ms / b.ms);
        }
    }
    const double bareMedian = median(bareSide.times);
    const double bareKiB = median(bareSide.memory);
    out << "runs: " << runs << " of each (offscreen platform)\n";
    // Each run is paired with the bare run of the same round: on a busy machine a load spike
    // then slows the whole round instead of only one of the medians.
    for (const Side *side : { &hostSide, &coreSide, &bareSide }) {
        const double ms = median(side->times);
        const double kib = median(side->memory);
        out << side->label << ": median " << QString::number(ms, 'f', 1) << " ms";
        if (side != &bareSide) {
            out << ", ratio " << QString::number(ms / bareMedian, 'f', 2)
                << ", median of the ratios of each round "
                << QString::number(median(side->pairRatios), 'f', 2);
        }
        if (kib > 0 && bareKiB > 0) {
            out << "; resident when open " << QString::number(kib / 1024, 'f', 1) << " MiB";
            if (side != &bareSide)
                out << " (ratio " << QString::number(kib / bareKiB, 'f', 2) << ")";
        }
        out << '\n';
    }
    return 0;
}
