// Wall time from process start to an open main window: the IDE with its core plugin against a
// bare Qt main window with 200 actions, run alternately under the offscreen platform.
//
// Usage: bench_startup [runs]   (default 15 runs of each)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

static double runOnce(const QString &program, const QStringList &arguments, bool *ok)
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
            return 0;
        }
        out += process.readAllStandardOutput();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    process.waitForFinished(30000);
    *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ms;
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
    // One warm-up run of each fills the file cache, then the two alternate.
    for (int i = -1; i < runs; ++i) {
        bool ok = false;
        const double c = runOnce(core, QStringList(settings.path()), &ok);
        if (!ok) {
            out << "the IDE start-up failed\n";
            return 1;
        }
        const double b = runOnce(bare, QStringList(), &ok);
        if (!ok) {
            out << "the bare start-up failed\n";
            return 1;
        }
        if (i >= 0) {
            coreTimes.push_back(c);
            bareTimes.push_back(b);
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
    return 0;
}
