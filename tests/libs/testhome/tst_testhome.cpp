// What every suite runs in under CTest: a home, configuration, data, cache and runtime folder
// of its own, in a folder below the temporary folder that is made fresh for each run. A suite
// that sees the user's home, or what an earlier run left, reads and changes state it does not
// own (file dialog history, settings).

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

class tst_TestHome : public QObject
{
    Q_OBJECT

private slots:
    void foldersAreTheRunsOwn_data();
    void foldersAreTheRunsOwn();
    void homeStartsEmpty();
    void cleanupTestCase();

private:
    // The folder of this run, which holds the home; empty when the home lies elsewhere.
    static QString runFolder();
};

QString tst_TestHome::runFolder()
{
    const QString temporary = QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/');
    const QString run = QFileInfo(QDir::homePath()).absolutePath();
    return QDir(run).canonicalPath().startsWith(temporary) ? run : QString();
}

void tst_TestHome::foldersAreTheRunsOwn_data()
{
    QTest::addColumn<QString>("variable");
    for (const char *name :
        { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_TestHome::foldersAreTheRunsOwn()
{
    QFETCH(QString, variable);
    const QString value = QDir::cleanPath(qEnvironmentVariable(variable.toLatin1().constData()));
    QVERIFY2(!value.isEmpty(), "not set");
    const QString run = runFolder();
    QVERIFY2(!run.isEmpty(),
        qPrintable(QDir::homePath() + QLatin1String(" is not below ") + QDir::tempPath()));
    QVERIFY2(value.startsWith(run + QLatin1Char('/')),
        qPrintable(value + QLatin1String(" is not below ") + run));

    const struct passwd *user = ::getpwuid(::getuid());
    QVERIFY(user);
    QVERIFY(!value.startsWith(QDir::cleanPath(QString::fromLocal8Bit(user->pw_dir))));
}

void tst_TestHome::homeStartsEmpty()
{
    // cleanupTestCase leaves a note in each: a home kept from one run to the next shows it here.
    for (const QString &folder : { QDir::homePath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) }) {
        const QStringList entries
            = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(entries.isEmpty() || entries == QStringList(QLatin1String(".config")),
            qPrintable(folder + QLatin1String(": ") + entries.join(QLatin1String(", "))));
    }
}

void tst_TestHome::cleanupTestCase()
{
    // Never into a home that is not this run's own.
    if (runFolder().isEmpty())
        return;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config);
    QFile(QDir::homePath() + QLatin1String("/note")).open(QIODevice::WriteOnly);
    QFile(config + QLatin1String("/QtProject.conf")).open(QIODevice::WriteOnly);
}

QTEST_GUILESS_MAIN(tst_TestHome)

#include "tst_testhome.moc"
