// Wall time from process start to an open main window, and the memory held at that moment: the
// IDE with its core plugin against a bare Qt main window with 200 actions, run alternately under
// the offscreen platform.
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

static Run runOnce(const QString &program, const QStringList &arguments, bool *ok)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String("QT_QPA_PLATFORM"), QLatin1String("offscreen"));
    env.insert(QLatin1String("QT_LOGGING_RULES"), QLatin1String("qt.qpa.*=false"));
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString core = dir + QLatin1String("/bench_startup_core");
    const QString bare = dir + QLatin1String("/bench_startup_bare");

    QTemporaryDir settings;
    QTextStream out(stdout);
    std::vector<double> coreTimes;
    std::vector<double> bareTimes;
    std::vector<double> coreMemory;
    std::vector<double> bareMemory;
    std::vector<double> pairRatios;
    // One warm-up run of each fills the file cache, then the two alternate.
    for (int i = -1; i < runs; ++i) {
        bool ok = false;
        const Run c = runOnce(core, QStringList(settings.path()), &ok);
        if (!ok) {
            out << "the IDE start-up failed\n";
            return 1;
        }
        const Run b = runOnce(bare, QStringList(), &ok);
        if (!ok) {
            out << "the bare start-up failed\n";
            return 1;
        }
        if (i >= 0) {
            coreTimes.push_back(c.ms);
            bareTimes.push_back(b.ms);
            coreMemory.push_back(c.residentKiB);
            bareMemory.push_back(b.residentKiB);
            pairRatios.push_back(c.ms / b.ms);
        }
    }
    const double coreMedian = median(coreTimes);
    const double bareMedian = median(bareTimes);
    out << "runs: " << runs << " of each (offscreen platform)\n";
    out << "IDE with core plugin, start to coreOpened: median "
        << QString::number(coreMedian, 'f', 1) << " ms\n";
    out << "bare main window with 200 actions:       median " << QString::number(bareMedian, 'f', 1)
        << " ms\n";
    out << "ratio: " << QString::number(coreMedian / bareMedian, 'f', 2) << '\n';
    // Each IDE run is paired with the bare run right after it: on a busy machine a load spike
    // then slows both of a pair instead of only one of the two medians.
    out << "median of the ratios of each pair of runs: "
        << QString::number(median(pairRatios), 'f', 2) << '\n';
    const double coreKiB = median(coreMemory);
    const double bareKiB = median(bareMemory);
    if (coreKiB > 0 && bareKiB > 0) {
        out << "resident memory when open: IDE " << QString::number(coreKiB / 1024, 'f', 1)
            << " MiB, bare " << QString::number(bareKiB / 1024, 'f', 1) << " MiB, ratio "
            << QString::number(coreKiB / bareKiB, 'f', 2) << '\n';
    }
    return 0;
}
