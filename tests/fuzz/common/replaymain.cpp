// Replays the seeds of a fuzz target once, without libFuzzer: the normal test suite's guard
// that every reader still copes with every input that is known to have been a problem.
// Arguments: files or directories to replay; without any, the target's seed directory.

#include "fuzzing.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);

    QStringList paths;
    for (int i = 1; i < argc; ++i)
        paths << QString::fromLocal8Bit(argv[i]);
    if (paths.isEmpty())
        paths << QLatin1String(VX_TEST_DATA_DIR);

    QStringList files;
    for (const QString &path : qAsConst(paths)) {
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        } else {
            files << path;
        }
    }
    files.sort();
    if (files.isEmpty()) {
        fprintf(stderr, "no inputs to replay in %s\n", qPrintable(paths.join(QLatin1String(", "))));
        return 1;
    }

    for (const QString &fileName : qAsConst(files)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            fprintf(stderr, "cannot read %s\n", qPrintable(fileName));
            return 1;
        }
        const QByteArray data = file.readAll();
        fprintf(stderr, "replaying %s (%d bytes)\n", qPrintable(fileName), int(data.size()));
        LLVMFuzzerTestOneInput(
            reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    }
    fprintf(stderr, "replayed %d inputs\n", int(files.size()));
    return 0;
}
