// The values a file wizard produces and describes itself with: clean paths, text and bytes,
// sharing, the parameters' reset and debug form, and writing one file to disk.

#include <core/basefilewizardparameters.h>
#include <core/feature.h>
#include <core/generatedfile.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

// The tests share no state: each builds its own values, and those that write use a temporary
// folder of their own that is removed when they end.
class tst_GeneratedFile : public QObject
{
    Q_OBJECT

private slots:
    void cleanPath_data();
    void cleanPath();
    void textAndBytes();
    void copiesKeepTheirAttributes();
    void writeCreatesMissingFoldersAndReplaces();
    void writeTextAndBinary();
    void writeFailsWhenFolderCannotBeMade();
    void writeRefusesSymbolicLink();
    void parametersClear();
    void parametersOfProjectKind();
    void parametersDebugOutput();
};

void tst_GeneratedFile::cleanPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // Step by step: the doubled slash becomes one, "./" is dropped, and "c/.." cancels out, which
    // leaves a/b/d.txt.
    QTest::newRow("doubled, dot, dot-dot") << "a//b/./c/../d.txt"
                                           << "a/b/d.txt";
    QTest::newRow("trailing separator") << "/x/y/"
                                        << "/x/y";
    // There is no earlier folder for the dot-dot to cancel, so removing it would name a different
    // file.
    QTest::newRow("leading dot-dot kept") << "../up.txt"
                                          << "../up.txt";
}

void tst_GeneratedFile::cleanPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The constructor and setPath are two ways in, and both have to clean the path.
    QCOMPARE(GeneratedFile(path).path(), expected);
    GeneratedFile file;
    file.setPath(path);
    QCOMPARE(file.path(), expected);
}

void tst_GeneratedFile::textAndBytes()
{
    GeneratedFile file;
    // Characters outside ASCII take several bytes in UTF-8, so a conversion through another
    // encoding would show up in the comparisons below.
    const QString text = QString::fromUtf8("Grüße, \xe4\xb8\x96\xe7\x95\x8c\n");
    file.setContents(text);
    QCOMPARE(file.contents(), text);
    QCOMPARE(file.binaryContents(), text.toUtf8());
    // Text ends at the first zero byte; the bytes stay whole.
    file.setBinaryContents(QByteArray("ab\0cd", 5));
    // The length 5 is passed explicitly above because a QByteArray made from a plain C string
    // would itself stop at the zero byte. The text is then "ab", while all five bytes are kept.
    QCOMPARE(file.contents(), QString("ab"));
    QCOMPARE(file.binaryContents().size(), 5);
}

void tst_GeneratedFile::copiesKeepTheirAttributes()
{
    GeneratedFile original("/a/b.txt");
    original.setAttributes(
        GeneratedFile::OpenAsProjectAttribute | GeneratedFile::PreserveExistingAttribute);
    // The copy is taken before the original changes. Whatever the two share until then, a later
    // change to one must not reach the other.
    const GeneratedFile copy = original;
    original.setAttributes(GeneratedFile::OpenInEditorAttribute);
    original.setPath("/other.txt");
    QCOMPARE(
        original.attributes(), GeneratedFile::Attributes(GeneratedFile::OpenInEditorAttribute));
    QCOMPARE(copy.attributes(),
        GeneratedFile::OpenAsProjectAttribute | GeneratedFile::PreserveExistingAttribute);
    QCOMPARE(copy.path(), QString("/a/b.txt"));
}

void tst_GeneratedFile::writeCreatesMissingFoldersAndReplaces()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // None of the three folders exists yet, so write has to create the whole chain.
    GeneratedFile file(dir.filePath("one/two/three/file.txt"));
    file.setContents("a long first version\n");
    QString error;
    QVERIFY2(file.write(&error), qPrintable(error));
    QFile written(file.path());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("a long first version\n"));
    // An open QFile cannot be opened again, and the second read must start from the file that the
    // next write puts in place.
    written.close();

    // Shorter than the first version on purpose: if the old content were merely overwritten from
    // the start, its tail would still be there.
    file.setContents("short\n");
    QVERIFY2(file.write(&error), qPrintable(error));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("short\n"));
    // Nothing left behind by the atomic save.
    QCOMPARE(QDir(dir.filePath("one/two/three")).entryList(QDir::Files | QDir::Hidden),
        QStringList { "file.txt" });
}

void tst_GeneratedFile::writeTextAndBinary()
{
    // Linux writes text line ends as they are; bytes are always written as they are.
    QTemporaryDir dir;
    for (const bool binary : { false, true }) {
        GeneratedFile file(dir.filePath(binary ? "b.bin" : "t.txt"));
        // Seven bytes with a bare line feed, a carriage return pair and a zero byte, so a changed
        // line end or a cut at the zero would be noticed. The length is given because of that
        // zero.
        file.setBinaryContents(QByteArray("x\ny\r\n\0z", 7));
        file.setBinary(binary);
        QString error;
        QVERIFY2(file.write(&error), qPrintable(error));
        QFile written(file.path());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("x\ny\r\n\0z", 7));
    }
}

void tst_GeneratedFile::writeFailsWhenFolderCannotBeMade()
{
    // A folder below a regular file cannot be made, not even by root.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("plain"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GeneratedFile file(dir.filePath("plain/sub/file.txt"));
    file.setContents("x");
    QString error;
    QVERIFY(!file.write(&error));
    // The message names the folder that could not be made, plain/sub, and not the file, with the
    // separators of the platform.
    QCOMPARE(error,
        QString("Unable to create the directory %1.")
            .arg(QDir::toNativeSeparators(dir.filePath("plain/sub"))));
    // The failed attempt must leave the blocking file as it was.
    QVERIFY(QFileInfo(dir.filePath("plain")).isFile());
}

void tst_GeneratedFile::writeRefusesSymbolicLink()
{
    // Writing through a link would put the file wherever the link points.
    QTemporaryDir dir;
    const QString target = dir.filePath("elsewhere.txt");
    const QString link = dir.filePath("link.txt");
    // The first argument is what the link points to. That file does not exist, so the link
    // dangles, and a write that followed it would create the target.
    QVERIFY(QFile::link(target, link));
    GeneratedFile file(link);
    file.setContents("x");
    QString error;
    QVERIFY(!file.write(&error));
    QVERIFY2(error.contains("symbolic link"), qPrintable(error));
    // Shows that the refusal came before anything was written through the link.
    QVERIFY(!QFileInfo::exists(target));
}

void tst_GeneratedFile::parametersClear()
{
    BaseFileWizardParameters parameters(IWizard::ProjectWizard);
    parameters.setIcon(QIcon(":/core/images/filenew.png"));
    parameters.setDescription("d");
    parameters.setDisplayName("n");
    parameters.setId("i");
    parameters.setCategory("c");
    parameters.setDisplayCategory("dc");
    parameters.setFlags(IWizard::PlatformIndependent);
    parameters.setRequiredFeatures(FeatureSet(Feature("Test.Feature")));
    parameters.setDescriptionImage("/image.png");
    // Taken while every field is set, so the checks at the end can tell whether clear also reached
    // the copy.
    const BaseFileWizardParameters copy = parameters;

    parameters.clear();
    // clear does not bring back the state after construction: the kind goes from 4 to 1 whatever
    // it was made with.
    QCOMPARE(int(parameters.kind()), 1);
    QVERIFY(parameters.icon().isNull());
    QVERIFY(parameters.description().isEmpty());
    QVERIFY(parameters.displayName().isEmpty());
    QVERIFY(parameters.id().isEmpty());
    QVERIFY(parameters.category().isEmpty());
    QVERIFY(parameters.displayCategory().isEmpty());
    QCOMPARE(int(parameters.flags()), 1);
    // The required features and the description image survive clear, so code that reuses a cleared
    // object has to set them again itself.
    QCOMPARE(parameters.requiredFeatures().toStringList(), QStringList { "Test.Feature" });
    QCOMPARE(parameters.descriptionImage(), QString("/image.png"));
    // The copy shared the record only until the change.
    QCOMPARE(int(copy.kind()), 4);
    QCOMPARE(copy.id(), QString("i"));
}

void tst_GeneratedFile::parametersOfProjectKind()
{
    const BaseFileWizardParameters parameters(IWizard::ProjectWizard);
    // The constructor takes the kind alone; the other fields read here start out empty, and the
    // flags are 0.
    QCOMPARE(int(parameters.kind()), 4);
    QVERIFY(parameters.id().isEmpty());
    QVERIFY(parameters.displayName().isEmpty());
    QVERIFY(parameters.icon().isNull());
    QCOMPARE(int(parameters.flags()), 0);
}

void tst_GeneratedFile::parametersDebugOutput()
{
    BaseFileWizardParameters parameters(IWizard::ProjectWizard);
    parameters.setId("Test.Id");
    parameters.setCategory("Cat");
    parameters.setDisplayName("Name");
    parameters.setDescription("Text");
    parameters.setDisplayCategory("Shown");
    parameters.setRequiredFeatures(FeatureSet(Feature("F.One")));
    // The parameters end with one space and leave automatic spacing on.
    QString out;
    // The temporary QDebug is destroyed at the end of the statement, so the text in out is
    // complete before it is compared.
    QDebug(&out) << parameters << "next";
    // The fields come in a fixed order that differs from the order in which they were set. Strings
    // are quoted, while the literal "next" is not, and the space after it comes from QDebug's
    // automatic spacing.
    QCOMPARE(out,
        QString("Kind: 4 Id: \"Test.Id\" Category: \"Cat\" DisplayName: \"Name\" Description: "
                "\"Text\" DisplayCategory: \"Shown\" Required Features: (\"F.One\") next "));
}

QTEST_MAIN(tst_GeneratedFile)

#include "tst_generatedfile.moc"
