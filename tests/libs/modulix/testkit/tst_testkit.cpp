/*
 * Tests the test helpers themselves: settings that last for a scope, an answerer for modal
 * dialogs, a watcher for warnings and a rerun without root. The settings tests share the static
 * state of PluginManager, so each must leave it as it found it. The dialog tests start the
 * answerer before the call that blocks, since the answer has to come from the dialog's own event
 * loop. A watcher that works fails the test around it, so those cases run in a child process and
 * are judged by its exit code and output.
 */
#include <modaldialoganswerer.h>
#include <temporarysettings.h>
#include <unprivilegedrun.h>

#include <modulix/pluginmanager.h>

#include <QDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QProcess>
#include <QtTest>

using namespace TestKit;
using Modulix::PluginManager;

class tst_TestKit : public QObject
{
    Q_OBJECT

private slots:
    void temporarySettingsCreatesAndRemovesManager();
    void temporarySettingsRestoresPreviousSettings();
    void temporarySettingsSurvivesDeletedSettings();
    void answersMessageBox_data();
    void answersMessageBox();
    void answersOnlyNewModalDialog();
    void timesOutWithoutDialog();
    void warningWatcherFailsTheTestItWatches_data();
    void warningWatcherFailsTheTestItWatches();
    void runsWithoutRootWhenAsked();
};

void tst_TestKit::temporarySettingsCreatesAndRemovesManager()
{
    // The case needs a start without a manager, so that the one seen inside the block can only
    // come from the helper. A test that left one behind would show here.
    QVERIFY(!PluginManager::instance());
    QString dir;
    {
        TemporarySettings temp;
        QVERIFY(temp.isValid());
        QVERIFY(PluginManager::instance());
        QCOMPARE(temp.pluginManager(), PluginManager::instance());
        QCOMPARE(PluginManager::settings(), temp.settings());
        // Kept outside the block, because the path is needed once the helper is gone.
        dir = temp.path();
        QVERIFY(temp.settings()->fileName().startsWith(dir));
        QCOMPARE(temp.settings()->format(), QSettings::IniFormat);
        // Where the core looks for it: beside the settings file.
        QCOMPARE(
            temp.userResourcePath(), QFileInfo(temp.settings()->fileName()).path() + "/veltranix");
        QVERIFY(QFileInfo(temp.userResourcePath()).isDir());
        // QSettings holds changes in memory; sync() brings them to disk, so the removal checked
        // below has to deal with a folder that holds a file.
        temp.settings()->setValue("a/b", 1);
        temp.settings()->sync();
        QVERIFY(QFile::exists(temp.settings()->fileName()));
    }
    QVERIFY(!PluginManager::instance());
    QVERIFY(!QFileInfo::exists(dir));
}

void tst_TestKit::temporarySettingsRestoresPreviousSettings()
{
    // A manager that exists beforehand takes the helper down its other path: it must borrow this
    // one and leave it alive.
    PluginManager pm;
    QTemporaryDir dir;
    QSettings previous(dir.filePath("prev.ini"), QSettings::IniFormat);
    PluginManager::setSettings(&previous);
    {
        TemporarySettings temp;
        QCOMPARE(temp.pluginManager(), &pm); // no second manager
        QCOMPARE(PluginManager::settings(), temp.settings());
    }
    QCOMPARE(PluginManager::instance(), &pm);
    QCOMPARE(PluginManager::settings(), &previous);
}

void tst_TestKit::temporarySettingsSurvivesDeletedSettings()
{
    // The core's main window deletes the user settings it was handed.
    TemporarySettings temp;
    // The helper's destructor runs after the checks with its settings already gone, so the test
    // also covers that it does not delete them again.
    delete temp.settings();
    QCOMPARE(temp.settings(), nullptr);
    QCOMPARE(PluginManager::settings(), nullptr);
}

void tst_TestKit::answersMessageBox_data()
{
    QTest::addColumn<int>("button");
    // The cast matches the column's type, which Qt Test checks at run time.
    QTest::newRow("yes") << int(QDialogButtonBox::Yes);
    QTest::newRow("no") << int(QDialogButtonBox::No);
}

void tst_TestKit::answersMessageBox()
{
    QFETCH(int, button);
    // Has to come before question(), which does not return until somebody answers.
    ModalDialogAnswerer *answerer
        = answerNextModalDialog(clickButton(QDialogButtonBox::StandardButton(button)));
    const QMessageBox::StandardButton result
        = QMessageBox::question(nullptr, "Title", "Question?", QMessageBox::Yes | QMessageBox::No);
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(answerer->answeredClassName(), QLatin1String("QMessageBox"));
    // Comparing as int works because both StandardButton enums use the same values.
    QCOMPARE(int(result), button);
    delete answerer;
}

void tst_TestKit::answersOnlyNewModalDialog()
{
    // While an outer dialog runs, the answerer started inside it must wait for the inner one.
    QDialog outer;
    QString innerText;
    // Tells three outcomes apart: -1 if the lambda did not get that far, 0 for a cancelled dialog,
    // 1 for an accepted one.
    int innerResult = -1;
    // Fires only once outer.exec() runs its event loop, so the outer dialog is already modal when
    // the answerer starts.
    QTimer::singleShot(0, &outer, [&] {
        QPointer<ModalDialogAnswerer> answerer = answerNextModalDialog([&](QWidget *w) {
            auto input = qobject_cast<QInputDialog *>(w);
            QVERIFY(input);
            // The text goes in before accept(), which ends getText() and settles what it returns.
            input->setTextValue("typed");
            input->accept();
        });
        bool ok = false;
        innerText
            = QInputDialog::getText(&outer, "Inner", "Text:", QLineEdit::Normal, QString(), &ok);
        innerResult = ok;
        QVERIFY(answerer && answerer->hasAnswered());
        outer.accept();
        delete answerer.data();
    });
    QCOMPARE(outer.exec(), int(QDialog::Accepted));
    QCOMPARE(innerText, QLatin1String("typed"));
    QCOMPARE(innerResult, 1);
}

void tst_TestKit::timesOutWithoutDialog()
{
    bool called = false;
    // The scoped pointer deletes the answerer also when a check below returns early.
    QScopedPointer<ModalDialogAnswerer> answerer(
        answerNextModalDialog([&](QWidget *) { called = true; }, 50));
    // Does more than silence the warning: Qt Test fails the function if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, "ModalDialogAnswerer: no modal dialog appeared in time");
    QTRY_VERIFY(answerer->hasTimedOut());
    QVERIFY(!called);
    QVERIFY(!answerer->hasAnswered());
}

void tst_TestKit::warningWatcherFailsTheTestItWatches_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("outcome"); // "PASS" or the failure text expected

    // The first value names a slot of the probe and is passed to it as an argument, so renaming a
    // slot there means changing its row here.
    QTest::newRow("no warning") << "quiet"
                                << "PASS";
    QTest::newRow("warning") << "warns"
                             << "unexpected warning: boom";
    QTest::newRow("critical") << "critical"
                              << "unexpected warning: bang";
    QTest::newRow("allowed warning") << "allowedWarning"
                                     << "PASS";
    QTest::newRow("warning of another thread") << "warnsFromAnotherThread"
                                               << "unexpected warning: from a worker";
    QTest::newRow("collecting") << "collects"
                                << "PASS";
    QTest::newRow("after the watcher") << "warnsAfterTheWatcherWent"
                                       << "PASS";
}

// The probe's functions warn under a watcher; each runs in a process of its own, whose result
// says whether the watcher failed it.
void tst_TestKit::warningWatcherFailsTheTestItWatches()
{
    QFETCH(QString, function);
    QFETCH(QString, outcome);
    QProcess probe;
    probe.start(VX_WARNING_WATCHER_PROBE, { function });
    // Also false when the probe could not be started at all.
    QVERIFY(probe.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    if (outcome == "PASS") {
        QCOMPARE(probe.exitCode(), 0);
        // Shows that the named function really ran, which the exit code alone does not.
        QVERIFY2(out.contains("PASS   : WarningWatcherProbe::" + function + "()"), qPrintable(out));
    } else {
        // Qt Test exits with the number of failures, so exactly 1 also rules out a crash.
        QCOMPARE(probe.exitCode(), 1);
        QVERIFY2(out.contains("FAIL!  : WarningWatcherProbe::" + function + "() " + outcome),
            qPrintable(out));
    }
}

// As root the function runs again as another user, for whom a read-only file is read-only.
void tst_TestKit::runsWithoutRootWhenAsked()
{
    VX_RUN_WITHOUT_ROOT();
    QVERIFY(!TestKit::isRoot());
    QTemporaryDir dir;
    QFile file(dir.filePath("readonly.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Without this the last check would pass for the wrong reason, since open() also fails on a
    // file that is already open.
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner));
    QVERIFY(!file.open(QIODevice::WriteOnly));
}

// Creates a QApplication, which the dialogs above need.
QTEST_MAIN(tst_TestKit)
#include "tst_testkit.moc"
