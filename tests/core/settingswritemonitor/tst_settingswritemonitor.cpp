/*
 * Checks when a failed save of the settings is reported to the user, and when it is not. Each test
 * writes values to an ini file, sometimes to a database as well, hands them to the monitor's
 * check() together with the moment of the call, and then looks at hasReported() and at the message
 * boxes on screen. Failures are provoked with paths that run through a regular file. All paths lie
 * in one temporary directory that lives as long as the test object, so numbered names keep the
 * data rows apart.
 */
#include <core/settingsdatabase.h>
#include <core/settingswritemonitor.h>
#include <utils/inisettings.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

class tst_SettingsWriteMonitor : public QObject
{
    Q_OBJECT

private slots:
    void failureIsReportedOncePerSession_data();
    void failureIsReportedOncePerSession();
    void nothingToReport();
    void withoutQuestionsShowsNoBox();

private:
    QString blockedDirectory();
    static QList<QMessageBox *> shownBoxes();

    QTemporaryDir m_dir;
    // Numbers the blocked and the writable names alike. It is raised before each use, so a data
    // row never meets files of an earlier row.
    int m_blockers = 0;
};

// A directory path below a regular file: nothing can be written there, not even by root.
QString tst_SettingsWriteMonitor::blockedDirectory()
{
    // Opening the file for writing is enough to create it; the destructor of f closes it again.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker%1").arg(++m_blockers));
    QFile f(blocker);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The system refuses to create anything under this path with "is not a directory", the reason
    // the tests look for in the message.
    return blocker + QLatin1String("/Corlith");
}

QList<QMessageBox *> tst_SettingsWriteMonitor::shownBoxes()
{
    QList<QMessageBox *> boxes;
    // Dialogs with a parent are top-level widgets too, so a box that belongs to the main window is
    // found here.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible() && box->objectName() == QLatin1String("SettingsNotSavedBox"))
            boxes.append(box);
    }
    return boxes;
}

void tst_SettingsWriteMonitor::failureIsReportedOncePerSession_data()
{
    QTest::addColumn<bool>("settingsFail");
    QTest::addColumn<bool>("databaseFails");
    QTest::addColumn<QString>("namedFile");

    QTest::newRow("settings file") << true << false << "Veltranix.ini";
    QTest::newRow("database") << false << true << "Veltranix.db";
    QTest::newRow("both: the settings file is named") << true << true << "Veltranix.ini";
}

// However many saves fail, the user sees one box, which does not block the window and names
// the file and the reason.
void tst_SettingsWriteMonitor::failureIsReportedOncePerSession()
{
    QFETCH(bool, settingsFail);
    QFETCH(bool, databaseFails);
    QFETCH(QString, namedFile);

    // The counter is shared with blockedDirectory(): in the first row this is "good1", the
    // settings go below "blocker2", and the database goes to "good1".
    const QString good = m_dir.filePath(QStringLiteral("good%1").arg(++m_blockers));
    const QString settingsDir = settingsFail ? blockedDirectory() : good;
    const QString databaseDir = databaseFails ? blockedDirectory() : good;
    std::unique_ptr<QSettings> settings(
        Utils::IniSettings::create(settingsDir + QLatin1String("/Veltranix.ini")));
    SettingsDatabase database(databaseDir, QLatin1String("Veltranix"));
    QMainWindow window;
    SettingsWriteMonitor monitor(&window);

    // One round would not show that repeats stay silent. The value changes with i, so there is
    // something new to save in each round.
    for (int i = 0; i < 3; ++i) {
        settings->setValue(QLatin1String("MainWindow/Count"), i);
        database.setValue(QLatin1String("count"), i);
        monitor.check(settings.get(), &database, SettingsWriteMonitor::WhileRunning);
    }
    QVERIFY(monitor.hasReported());
    QList<QMessageBox *> boxes = shownBoxes();
    // QCOMPARE leaves the test on a mismatch, so first() below is never called on an empty list.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QLatin1String("Settings Not Saved"));
    QCOMPARE(boxes.first()->windowModality(), Qt::NonModal);
    const QString text = boxes.first()->text();
    QVERIFY2(text.contains(QLatin1String("Your settings cannot be saved to "))
            && text.contains(namedFile),
        qPrintable(text));
    QVERIFY2(text.contains(settingsFail ? QLatin1String("is not a directory") : QLatin1String("")),
        qPrintable(text));

    // The close does not ask again either (a box there would wait for an answer).
    monitor.check(settings.get(), &database, SettingsWriteMonitor::AtClose);
    QCOMPARE(shownBoxes().size(), 1);
    // The next data row counts the visible boxes again and must start without this one.
    delete boxes.first();
}

void tst_SettingsWriteMonitor::nothingToReport()
{
    const QString dir = m_dir.filePath(QLatin1String("fine"));
    std::unique_ptr<QSettings> settings(
        Utils::IniSettings::create(dir + QLatin1String("/Veltranix.ini")));
    SettingsDatabase database(dir, QLatin1String("Veltranix"));
    QMainWindow window;
    SettingsWriteMonitor monitor(&window);
    settings->setValue(QLatin1String("a"), 1);
    database.setValue(QLatin1String("b"), 2);
    monitor.check(settings.get(), &database, SettingsWriteMonitor::WhileRunning);
    QVERIFY(!monitor.hasReported());
    QVERIFY(shownBoxes().isEmpty());
    // QSettings writes lazily and no event loop runs in this test, so the file has to be on disk
    // by the time check() returns.
    QVERIFY(QFile::exists(dir + QLatin1String("/Veltranix.ini")));
}

void tst_SettingsWriteMonitor::withoutQuestionsShowsNoBox()
{
    std::unique_ptr<QSettings> settings(
        Utils::IniSettings::create(blockedDirectory() + QLatin1String("/Veltranix.ini")));
    QMainWindow window;
    SettingsWriteMonitor monitor(&window);
    settings->setValue(QLatin1String("a"), 1);
    // This has to be set up before the check. It also fails the test if the warning does not
    // arrive, so it proves that the message goes to the log instead of a box.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QLatin1String(
            "^veltranix: Your settings cannot be saved to .*Veltranix.ini: .*is not a directory")));
    // Without a database the settings file is the sole source of a failure.
    monitor.check(settings.get(), nullptr, SettingsWriteMonitor::WithoutQuestions);
    QVERIFY(monitor.hasReported());
    QVERIFY(shownBoxes().isEmpty());
}

QTEST_MAIN(tst_SettingsWriteMonitor)
#include "tst_settingswritemonitor.moc"
