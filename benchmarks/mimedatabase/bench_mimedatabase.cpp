// Compares Core::MimeDatabase with QtCore's QMimeDatabase on the system's shared-mime-info
// definitions and on real files. Usage: bench_mimedatabase [definitions.xml] [directory...]
#include <core/mimedatabase.h>
#include <core/mimetype.h>

#include <modulix/pluginmanager.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

// Loads both databases, walks the given directories once, and feeds the same files, names and
// buffers to each side in four timed sections, (a) to (d). Answers are compared in passes outside
// the timed loops, so judging agreement adds nothing to either side's figures. The list of files
// gathered for (b) also supplies real names to (c) and contents to (d), so these sections depend
// on that order. Field widths set on the shared stream persist until changed, so each table line
// resets them to zero.
static QTextStream out(stdout);

static const char kDefaultDefinitions[] = "/usr/share/mime/packages/freedesktop.org.xml";

static double median(QVector<double> v)
{
    // The vector is a copy, so sorting leaves the caller's order alone. Seven samples give index 3
    // and three give index 1; an even count gives the upper of the two middle values.
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

static void row(const QString &what, double ours, double peer, const QString &unit,
                bool higherIsBetter)
{
    // Above 1 means ours is faster whichever way the unit runs: 20 ms against 40 ms gives 40 / 20
    // = 2.00, and 300 files/s against 200 gives 300 / 200 = 1.50. A zero divisor gives 0.
    const double ratio = higherIsBetter ? (peer > 0 ? ours / peer : 0) : (ours > 0 ? peer / ours : 0);
    out << qSetFieldWidth(34) << Qt::left << what << qSetFieldWidth(14) << Qt::right
        << QString::number(ours, 'f', 2) << QString::number(peer, 'f', 2) << qSetFieldWidth(0)
        << "  " << unit << "  speed ratio ours/peer " << QString::number(ratio, 'f', 2) << "\n";
    out.flush();
}

// The peer may name a type by one of its aliases.
static bool sameType(const Core::MimeType &ours, const QMimeType &peer)
{
    // Our null result counts as agreement when the peer found nothing either, which it reports as
    // an invalid type or as its default type.
    if (ours.isNull())
        return !peer.isValid() || peer.isDefault();
    return ours.matchesType(peer.name()) || peer.aliases().contains(ours.type())
           || peer.name() == ours.type();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Only the first argument can name the definitions, and only with a lower-case .xml ending;
    // whatever remains is taken as directories to scan.
    const QString definitions = !args.isEmpty() && args.first().endsWith(QLatin1String(".xml"))
                                    ? args.takeFirst()
                                    : QString::fromLatin1(kDefaultDefinitions);
    if (args.isEmpty())
        args << QLatin1String("/usr/share/doc") << QLatin1String("/usr/bin");
    if (!QFile::exists(definitions)) {
        std::fprintf(stderr, "%s not found\n", qPrintable(definitions));
        return 1;
    }

    // Keep the user resource path away from the real settings.
    QTemporaryDir home;
    Modulix::PluginManager pm;
    // The directory object is declared before the settings, so it is destroyed after them and
    // still exists when they write out their changes.
    QSettings settings(home.filePath(QLatin1String("bench.ini")), QSettings::IniFormat);
    pm.setSettings(&settings);

    out << "definitions: " << definitions << "\n";

    // (a) load time
    QVector<double> loads;
    // A fresh database in each round makes every sample a full load, not a repeat on filled
    // structures.
    for (int i = 0; i < 7; ++i) {
        Core::MimeDatabase db;
        QElapsedTimer t;
        t.start();
        QString error;
        if (!db.addMimeTypes(definitions, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        db.findByData("x"); // levels and index are built lazily; count them as loading
        loads.append(t.nsecsElapsed() / 1e6);
    }
    QElapsedTimer peerLoad;
    peerLoad.start();
    QMimeDatabase peer;
    // Listing all types makes the peer load its data inside the timed span. It is sampled once
    // because QMimeDatabase instances share their data within the process, so a second one would
    // not load again.
    const int peerTypes = peer.allMimeTypes().size();
    const double peerLoadMs = peerLoad.nsecsElapsed() / 1e6;

    // The databases timed above got the definitions alone; this one is also given the resource
    // file, and it serves sections (b) to (d).
    Core::MimeDatabase db;
    QString error;
    db.addMimeTypes(QLatin1String(":/core/editormanager/BinFiles.mimetypes.xml"), &error);
    db.addMimeTypes(definitions, &error);
    out << "types: ours " << db.mimeTypes().size() << ", peer " << peerTypes << "\n\n";
    out << qSetFieldWidth(34) << Qt::left << "" << qSetFieldWidth(14) << Qt::right << "ours" << "peer"
        << qSetFieldWidth(0) << "\n";
    row(QLatin1String("(a) load (median of 7)"), median(loads), peerLoadMs, QLatin1String("ms"),
        false);

    // (b) findByFile over real files
    QVector<QFileInfo> files;
    for (const QString &root : qAsConst(args)) {
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            files.append(it.fileInfo());
        }
    }
    // One untimed pass each, so that both find the files in the page cache.
    QVector<Core::MimeType> oursResult(files.size());
    QVector<QMimeType> peerResult(files.size());
    // The answers are kept here and compared after the timed rounds.
    for (int i = 0; i < files.size(); ++i) {
        oursResult[i] = db.findByFile(files.at(i));
        peerResult[i] = peer.mimeTypeForFile(files.at(i));
    }
    QVector<double> oursRates;
    QVector<double> peerRates;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        for (const QFileInfo &fi : qAsConst(files))
            db.findByFile(fi);
        oursRates.append(files.size() / (t.nsecsElapsed() / 1e9));
        t.restart();
        for (const QFileInfo &fi : qAsConst(files))
            peer.mimeTypeForFile(fi);
        peerRates.append(files.size() / (t.nsecsElapsed() / 1e9));
    }
    row(QString::fromLatin1("(b) findByFile, %1 files").arg(files.size()), median(oursRates),
        median(peerRates), QLatin1String("files/s"), true);

    int agree = 0;
    QMap<QString, int> differences;
    QMap<QString, QString> examples;
    for (int i = 0; i < files.size(); ++i) {
        if (sameType(oursResult.at(i), peerResult.at(i))) {
            ++agree;
            continue;
        }
        const QString key = (oursResult.at(i).isNull() ? QString::fromLatin1("(null)")
                                                       : oursResult.at(i).type())
                            + QLatin1String(" vs ") + peerResult.at(i).name();
        // A key seen for the first time starts at 0, so this counts it as 1.
        ++differences[key];
        // A later file replaces an earlier one, so the example shown is the last file with that
        // difference.
        examples.insert(key, files.at(i).filePath());
    }

    // (c) name-only lookup
    const QStringList suffixes = db.suffixes();
    QStringList names;
    names.reserve(100000);
    // The fixed seed repeats the same random sequence in every run.
    QRandomGenerator random(42);
    for (int i = 0; names.size() < 100000; ++i) {
        // With files present, even i takes a real name, i ending in 1 an unknown suffix, and the
        // other odd i a known one: 50,000, 10,000 and 40,000 names. For example, i = 11 gives
        // unknown11.zzq4. Without files, even i falls through to the known suffixes.
        if (i % 2 == 0 && !files.isEmpty())
            names.append(files.at(random.bounded(files.size())).fileName());
        else if (i % 10 == 1)
            names.append(QString::fromLatin1("unknown%1.zzq%2").arg(i).arg(i % 7));
        else
            names.append(QString::fromLatin1("file%1.").arg(i)
                         + suffixes.at(random.bounded(suffixes.size())));
    }
    QVector<double> oursName;
    QVector<double> peerName;
    int nameAgree = 0;
    for (const QString &n : qAsConst(names)) {
        const Core::MimeType o = db.findByName(n);
        // MatchExtension looks at the name alone, so the invented names need not exist on disk.
        const QMimeType p = peer.mimeTypeForFile(n, QMimeDatabase::MatchExtension);
        nameAgree += sameType(o, p) ? 1 : 0;
    }
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        for (const QString &n : qAsConst(names))
            db.findByName(n);
        oursName.append(double(t.nsecsElapsed()) / names.size());
        t.restart();
        for (const QString &n : qAsConst(names))
            peer.mimeTypeForFile(n, QMimeDatabase::MatchExtension);
        peerName.append(double(t.nsecsElapsed()) / names.size());
    }
    row(QLatin1String("(c) name-only lookup, 100000 names"), median(oursName), median(peerName),
        QLatin1String("ns/name"), false);

    // (d) findByData on 2 KB buffers
    QVector<QByteArray> buffers;
    // The step spreads the sample over the list: 12,000 files give a step of 2. With 300 files the
    // division gives 0, and qMax raises it to 1 so that the loop advances.
    for (int i = 0; i < files.size() && buffers.size() < 5000; i += qMax(1, files.size() / 5000)) {
        QFile f(files.at(i).filePath());
        if (f.open(QIODevice::ReadOnly)) {
            // Shorter files give shorter buffers, so 2 KB is an upper bound; empty and unreadable
            // files are left out.
            const QByteArray b = f.read(2048);
            if (!b.isEmpty())
                buffers.append(b);
        }
    }
    int dataAgree = 0;
    for (const QByteArray &b : qAsConst(buffers))
        dataAgree += sameType(db.findByData(b), peer.mimeTypeForData(b)) ? 1 : 0;
    QVector<double> oursData;
    QVector<double> peerData;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        for (const QByteArray &b : qAsConst(buffers))
            db.findByData(b);
        oursData.append(buffers.size() / (t.nsecsElapsed() / 1e9));
        t.restart();
        for (const QByteArray &b : qAsConst(buffers))
            peer.mimeTypeForData(b);
        peerData.append(buffers.size() / (t.nsecsElapsed() / 1e9));
    }
    row(QString::fromLatin1("(d) findByData, %1 x 2 KB").arg(buffers.size()), median(oursData),
        median(peerData), QLatin1String("buffers/s"), true);

    out << "\nagreement with the peer: files " << agree << "/" << files.size() << ", names "
        << nameAgree << "/" << names.size() << ", buffers " << dataAgree << "/"
        << buffers.size() << "\n";
    QList<QPair<int, QString>> sorted;
    // The map is ordered by its text key, so the pairs are turned round to sort by count. Equal
    // counts come out in no guaranteed order.
    for (auto it = differences.cbegin(); it != differences.cend(); ++it)
        sorted.append(qMakePair(it.value(), it.key()));
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    out << "most frequent differences (ours vs peer):\n";
    for (int i = 0; i < sorted.size() && i < 25; ++i)
        out << "  " << sorted.at(i).first << "  " << sorted.at(i).second << "   e.g. "
            << examples.value(sorted.at(i).second) << "\n";
    return 0;
}
