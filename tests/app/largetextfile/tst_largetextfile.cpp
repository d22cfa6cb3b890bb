// A text file too large to be opened as text, in the real program with a text editor for its
// type installed: the user is told the size, not that no editor exists.

#include <veltranixprocess.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;

class tst_LargeTextFile : public QObject
{
    Q_OBJECT

private slots:
    void sizeIsTheReason();
};

void tst_LargeTextFile::sizeIsTheReason()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("huge.vxa");
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(60) << 20)); // sparse: costs no disk
    }

    VeltranixProcess app;
    app.setEnvironmentValue("VX_EXTRA_PLUGIN_PATHS", VX_TEST_AUTOSAVE_PLUGIN_DIR);
    app.setEnvironmentValue("LC_ALL", "C");
    QVERIFY2(app.start({ fileName }), qPrintable(app.errorString()));
    QVERIFY2(app.waitForModalDialog("Cannot Open File"), qPrintable(app.errorString()));
    const QString text = app.modalDialog().value("text").toString();
    const QString line = fileName
        + ": the file is too large to be opened as text (60.00 MiB; the limit is 48.00 MiB).";
    // A line longer than 120 characters is shortened in its middle (a deep temporary path).
    if (line.size() <= 120)
        QCOMPARE(text, "Cannot open the file:\n" + line);
    else
        QVERIFY2(text.endsWith(QChar(0x2026) + line.right(60)), qPrintable(text));
    QVERIFY(app.answerDialog("Ok"));
    QTRY_VERIFY(!app.hasModalDialog());
    QVERIFY(app.closeMainWindow());
    QCOMPARE(app.waitForExit(), 0);
}

QTEST_MAIN(tst_LargeTextFile)
#include "tst_largetextfile.moc"
