// Recent files and directories in the running program: what the settings hold at start is
// listed in File > Recent Files (files that went away are dropped, each file keeps its editor
// id), "Clear Menu" empties the list, and closing writes the lists and the directories back.

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;

class tst_RecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void listedFromSettingsAndWrittenBack();
    void clearMenuEmptiesTheList();

private:
    QStringList menuTexts(VeltranixProcess &app);
    QString makeFile(const QString &name);

    QTemporaryDir m_dir;
};

QString tst_RecentFiles::makeFile(const QString &name)
{
    const QString fileName = m_dir.filePath(name);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("x\n");
    return fileName;
}

QStringList tst_RecentFiles::menuTexts(VeltranixProcess &app)
{
    return app.menuTexts("File/Recent Files");
}

void tst_RecentFiles::listedFromSettingsAndWrittenBack()
{
    QVERIFY(m_dir.isValid());
    const QString a = makeFile("a.txt");
    const QString b = makeFile("b.txt");
    const QString c = makeFile("c.txt");
    const QString gone = m_dir.filePath("gone.txt");

    VeltranixProcess app;
    {
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("RecentFiles/Files", QStringList { a, gone, b, m_dir.path(), c });
        settings.setValue("RecentFiles/EditorIds",
            QStringList { "Editor.A", "Editor.Gone", "Editor.B" }); // c and the folder: none
        settings.setValue("Directories/Projects", m_dir.filePath("no-such-folder"));
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QCOMPARE(menuTexts(app), (QStringList { a, b, c, "--", "Clear Menu" }));

    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
    QCOMPARE(app.settingsValue("RecentFiles/Files").toStringList(), (QStringList { a, b, c }));
    QCOMPARE(app.settingsValue("RecentFiles/EditorIds").toStringList(),
        (QStringList { "Editor.A", "Editor.B", "" }));
    // A projects folder that went away is replaced by the home folder.
    QCOMPARE(app.settingsValue("Directories/Projects").toString(), QDir::homePath());
    QCOMPARE(app.settingsValue("Directories/UseProjectsDirectory").toBool(), false);

    // The next start lists the same.
    VeltranixProcess again(app.settingsPath());
    QVERIFY2(again.start(), qPrintable(again.errorString()));
    QCOMPARE(menuTexts(again), (QStringList { a, b, c, "--", "Clear Menu" }));
    QVERIFY2(again.closeMainWindow(), qPrintable(again.errorString()));
    QCOMPARE(again.waitForExit(), 0);
}

void tst_RecentFiles::clearMenuEmptiesTheList()
{
    const QString a = makeFile("clear-a.txt");
    VeltranixProcess app;
    {
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        settings.setValue("RecentFiles/Files", QStringList { a });
        settings.setValue("RecentFiles/EditorIds", QStringList { "Editor.A" });
    }
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(app.triggerMenu("File/Recent Files/Clear Menu"), qPrintable(app.errorString()));
    QTRY_VERIFY(!menuTexts(app).contains(a));
    QVERIFY2(app.closeMainWindow(), qPrintable(app.errorString()));
    QCOMPARE(app.waitForExit(), 0);
    QVERIFY(app.settingsValue("RecentFiles/Files").toStringList().isEmpty());
    QVERIFY(app.settingsValue("RecentFiles/EditorIds").toStringList().isEmpty());
}

QTEST_MAIN(tst_RecentFiles)

#include "tst_recentfiles.moc"
