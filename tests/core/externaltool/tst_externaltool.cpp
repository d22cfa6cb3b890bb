// The description of one external tool: reading its XML (errors, localized texts, the order and
// the executable's attributes), writing it back, copying and the shared preset.

#include <core/externaltool.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Core::Internal::ExternalTool;

namespace {

// Builds a whole document around body: tool("<order>7</order>") gives a root element with id "t"
// and that one child. Both arguments go in unescaped, so a body can be broken on purpose, and an
// id must not contain a quote. An empty id still writes id="", which is not the same document as
// one without the attribute.
QByteArray tool(const QByteArray &body, const QByteArray &id = "t")
{
    return "<?xml version=\"1.0\"?>\n<externaltool id=\"" + id + "\">" + body + "</externaltool>";
}

// Takes ownership of the raw pointer that fromXml returns. A null result is the sign of failure,
// so tests can write !read(...). The default locale is empty, which makes the reader take
// untranslated texts whatever the machine's own language is.
std::unique_ptr<ExternalTool> read(
    const QByteArray &xml, QString *error = nullptr, const QString &locale = QString())
{
    return std::unique_ptr<ExternalTool>(ExternalTool::fromXml(xml, error, locale));
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. The class has no members: each test builds its
// own records and temporary directory, so the tests do not depend on each other.
class tst_ExternalTool : public QObject
{
    Q_OBJECT

private slots:
    void readErrors_data();
    void readErrors();
    void syntaxErrorsCarryTheReadersText();
    void readsEveryField();
    void defaults();
    void modesAndFlags_data();
    void modesAndFlags();
    void localizedTexts_data();
    void localizedTexts();
    void writeAndReadBack();
    void writeWithoutFileName();
    void writeFailureReportsText();
    void fromFileMissing();
    void copiesShareThePreset();
    void equality();
};

// Each row pairs a document that must be refused with the full error text. The texts are compared
// whole, so rewording a message in the reader means changing its row here.
void tst_ExternalTool::readErrors_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("error");

    // The first three rows fix the order of the checks: the id comes before the element name. Thus
    // <tool id="x"/> is reported for its name, but <tool/> for its missing id, and a document with
    // no element at all also gets the id message.
    QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?>")
                                << QString("Missing or empty id attribute for <externaltool>");
    QTest::newRow("other root with id")
        << QByteArray("<tool id=\"x\"/>") << QString("Missing start element <externaltool>");
    QTest::newRow("other root without id")
        << QByteArray("<tool/>") << QString("Missing or empty id attribute for <externaltool>");
    QTest::newRow("empty id") << tool("", "")
                              << QString("Missing or empty id attribute for <externaltool>");
    // -1 is what order() returns when there is no <order> element, so a document may not spell
    // that value out.
    QTest::newRow("negative order") << tool(
        "<order>-1</order>") << QString("<order> element requires non-negative integer value");
    QTest::newRow("word order") << tool("<order>first</order>")
                                << QString("<order> element requires non-negative integer value");
    // A repeated order is an error, not a case of the last one winning. Repeated <path> elements,
    // in contrast, add up to a list.
    QTest::newRow("second order") << tool("<order>1</order><order>2</order>")
                                  << QString("only one <order> element allowed");
    QTest::newRow("bad output") << tool("<executable output=\"pane\"/>")
                                << QString("Allowed values for output attribute are "
                                           "'showinpane','replaceselection','ignore'");
    // The attribute values are matched exactly: "true" is accepted in modesAndFlags_data, "TRUE"
    // is not.
    QTest::newRow("modifiesdocument in capitals")
        << tool("<executable modifiesdocument=\"TRUE\"/>")
        << QString("Allowed values for modifiesdocument attribute are 'yes','true','no','false'");
    // Both elements have text here. When the first one is empty the second is accepted, as a row
    // of modesAndFlags_data shows.
    QTest::newRow("second arguments")
        << tool("<executable><arguments>a</arguments><arguments>b</arguments></executable>")
        << QString("only one <arguments> element allowed");
    QTest::newRow("second input") << tool(
        "<executable><input>a</input><input>b</input></executable>")
                                  << QString("only one <input> element allowed");
    QTest::newRow("second working directory")
        << tool("<executable><workingdirectory>a</workingdirectory>"
                "<workingdirectory>b</workingdirectory></executable>")
        << QString("only one <workingdirectory> element allowed");
    QTest::newRow("unknown in executable")
        << tool("<executable><env>x</env></executable>")
        << QString("Unknown element <env> as subelement of <executable>");
    // The message names the element with its prefix, x:tooltip and not tooltip. The prefix has to
    // be declared in the document, or a namespace-aware parser would stop with a syntax error
    // before the element name is looked at.
    QTest::newRow("unknown element") << tool("<x:tooltip xmlns:x=\"urn:x\">t</x:tooltip>")
                                     << QString("Unknown element <x:tooltip>");
    QTest::newRow("element names are case-sensitive")
        << tool("<DisplayName>n</DisplayName>") << QString("Unknown element <DisplayName>");
}

void tst_ExternalTool::readErrors()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, error);
    // The starting value shows whether the reader wrote anything: a failure that left the message
    // alone would be reported as "untouched" against the expected text.
    QString message = "untouched";
    QVERIFY(!read(xml, &message));
    QCOMPARE(message, error);
}

// These failures come from the XML parser, whose wording can differ between Qt releases. The test
// therefore asks only for a null result and some text, not for a particular message.
void tst_ExternalTool::syntaxErrorsCarryTheReadersText()
{
    const QByteArray broken[] = {
        tool("<displayname>a<b/></displayname>"), // a child inside a text element
        tool("<displayname>open</description>"),
        QByteArray("<externaltool id=\"t\"><displayname>x</displayname>"), // cut short
    };
    // The document is passed as the failure text, since the loop would otherwise not show which of
    // the entries went wrong.
    for (const QByteArray &xml : broken) {
        QString message;
        QVERIFY2(!read(xml, &message), xml.constData());
        QVERIFY2(!message.isEmpty(), xml.constData());
    }
    // An error needs no out-parameter.
    QVERIFY(!read(tool("<order>x</order>")));
}

// Nearly every field gets a value of its own, so two fields mixed up by the reader would show. The
// output and error modes differ for the same reason.
void tst_ExternalTool::readsEveryField()
{
    QString error;
    const auto t = read(tool("<description>Desc</description><displayname>Name</displayname>"
                             "<category>Cat</category><order>7</order>"
                             "<executable output=\"replaceselection\" error=\"ignore\" "
                             "modifiesdocument=\"yes\"><path>first</path><path>%{Var}/second</path>"
                             "<arguments>-a \"%{CurrentDocument:FilePath}\"</arguments>"
                             "<input>in</input><workingdirectory>/w</workingdirectory>"
                             "</executable>",
                            "my.tool"),
        &error);
    QVERIFY2(t, qPrintable(error));
    QCOMPARE(t->id(), QString("my.tool"));
    QCOMPARE(t->description(), QString("Desc"));
    QCOMPARE(t->displayName(), QString("Name"));
    QCOMPARE(t->category(), QString("Cat"));
    QCOMPARE(t->order(), 7);
    // The paths keep document order, and %{Var} comes back as written: reading does not expand
    // variables.
    QCOMPARE(t->executables(), QStringList({ "first", "%{Var}/second" }));
    QCOMPARE(t->arguments(), QString("-a \"%{CurrentDocument:FilePath}\""));
    QCOMPARE(t->input(), QString("in"));
    QCOMPARE(t->workingDirectory(), QString("/w"));
    QCOMPARE(t->outputMode(), ExternalTool::ReplaceSelection);
    QCOMPARE(t->errorMode(), ExternalTool::Ignore);
    QVERIFY(t->modifiesDocument());
    // The record was parsed from bytes, so it has no file. fromFile is the call that fills the
    // name in.
    QVERIFY(t->fileName().isEmpty());
}

void tst_ExternalTool::defaults()
{
    // Only the id is required.
    const auto t = read(tool(""));
    QVERIFY(t);
    QVERIFY(t->description().isEmpty());
    QVERIFY(t->displayName().isEmpty());
    QVERIFY(t->category().isEmpty());
    // -1 stands for "no order". The writer leaves the element out for it, see writeAndReadBack.
    QCOMPARE(t->order(), -1);
    QVERIFY(t->executables().isEmpty());
    QCOMPARE(t->outputMode(), ExternalTool::ShowInPane);
    QCOMPARE(t->errorMode(), ExternalTool::ShowInPane);
    QVERIFY(!t->modifiesDocument());
    // Parsing one description never links it to a preset by itself; in these tests the preset is
    // set through setPreset.
    QVERIFY(t->preset().isNull());
}

// The modes travel as int, so the enum needs no metatype registration to be used as a test column.
void tst_ExternalTool::modesAndFlags_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("outputMode");
    QTest::addColumn<int>("errorMode");
    QTest::addColumn<bool>("modifies");
    QTest::addColumn<QStringList>("executables");
    QTest::addColumn<QString>("arguments");

    QTest::newRow("true") << QByteArray("<executable modifiesdocument=\"true\"/>")
                          << int(ExternalTool::ShowInPane) << int(ExternalTool::ShowInPane) << true
                          << QStringList() << QString();
    // Several <executable> elements fold into one record. Paths are appended, giving a and b,
    // while an attribute given later replaces the earlier value: yes becomes false and output
    // becomes ignore. The error mode is named by neither element and keeps its default.
    QTest::newRow("false after yes")
        << QByteArray("<executable modifiesdocument=\"yes\"><path>a</path></executable>"
                      "<executable modifiesdocument=\"false\" output=\"ignore\"><path>b</path>"
                      "</executable>")
        << int(ExternalTool::Ignore) << int(ExternalTool::ShowInPane) << false
        << QStringList({ "a", "b" }) << QString();
    // An explicit showinpane has to undo the earlier replaceselection. A reader that skipped it
    // because it equals the default would fail here.
    QTest::newRow("error showinpane after replaceselection")
        << QByteArray("<executable error=\"replaceselection\"/><executable error=\"showinpane\"/>")
        << int(ExternalTool::ShowInPane) << int(ExternalTool::ShowInPane) << false << QStringList()
        << QString();
    // An empty first element does not count as a duplicate, so "x y" is taken. With text in the
    // first one, the same pair is an error.
    QTest::newRow("empty arguments, then a second")
        << QByteArray("<executable><arguments></arguments><arguments>x y</arguments></executable>")
        << int(ExternalTool::ShowInPane) << int(ExternalTool::ShowInPane) << false << QStringList()
        << QString("x y");
}

void tst_ExternalTool::modesAndFlags()
{
    QFETCH(QByteArray, body);
    QString error;
    const auto t = read(tool(body), &error);
    QVERIFY2(t, qPrintable(error));
    QTEST(int(t->outputMode()), "outputMode");
    QTEST(int(t->errorMode()), "errorMode");
    QTEST(t->modifiesDocument(), "modifies");
    QTEST(t->executables(), "executables");
    QTEST(t->arguments(), "arguments");

    QString message;
    // This part does not use the row's data and simply repeats for each row. It looks for the
    // attribute name and the allowed values, leaving the rest of the wording free.
    QVERIFY(!read(tool("<executable error=\"none\"/>"), &message));
    QVERIFY2(message.contains("error") && message.contains("'showinpane'")
            && message.contains("'replaceselection'") && message.contains("'ignore'"),
        qPrintable(message));
}

// The rows describe how competing texts are ranked: the full locale name beats language plus
// country, that beats the language alone, and that beats a text without xml:lang. Pairs of rows
// swap the document order to show that rank decides, not position.
void tst_ExternalTool::localizedTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("displayName");

    const QByteArray de = "<displayname xml:lang=\"de\">DE</displayname>";
    const QByteArray deDE = "<displayname xml:lang=\"de_DE\">DE_DE</displayname>";
    const QByteArray fr = "<displayname xml:lang=\"fr\">FR</displayname>";
    const QByteArray plain = "<displayname>Plain</displayname>";
    const QString utf8 = "de_DE.UTF-8";

    QTest::newRow("de then de_DE") << utf8 << de + deDE << "DE_DE";
    QTest::newRow("de_DE then de") << utf8 << deDE + de << "DE_DE";
    QTest::newRow("untranslated before") << utf8 << plain + de << "DE";
    QTest::newRow("untranslated after") << utf8 << de + plain << "DE";
    QTest::newRow("other language ignored") << utf8 << fr + plain << "Plain";
    QTest::newRow("full locale name wins")
        << utf8 << deDE + QByteArray("<displayname xml:lang=\"de_DE.UTF-8\">FULL</displayname>")
        << "FULL";
    // Between two texts of equal rank the first one stays; a later one must be strictly better to
    // replace it.
    QTest::newRow("first of one language")
        << "de" << de + QByteArray("<displayname xml:lang=\"de\">second</displayname>") << "DE";
    QTest::newRow("language compares case-sensitively")
        << "de" << QByteArray("<displayname xml:lang=\"DE\">upper</displayname>") + plain
        << "Plain";
    // With an empty locale the German text is ignored even though it comes first.
    QTest::newRow("empty locale takes untranslated") << QString() << de + plain << "Plain";
    // An empty text does not fill the slot: the first element is passed over, Plain is taken, and
    // Later then finds the slot occupied.
    QTest::newRow("first non-empty untranslated") << QString()
                                                  << QByteArray("<displayname></displayname>")
            + plain + QByteArray("<displayname>Later</displayname>")
                                                  << "Plain";
}

void tst_ExternalTool::localizedTexts()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, body);
    QString error;
    // The descriptions follow the row's display names, so a good match on one kind of text must
    // not influence the choice for the other.
    const auto t = read(tool(body
                            + "<description xml:lang=\"de\">Beschreibung</description>"
                              "<description>Description</description>"),
        &error, locale);
    QVERIFY2(t, qPrintable(error));
    QTEST(t->displayName(), "displayName");
    // Each text keeps its own best match.
    QCOMPARE(t->description(),
        locale.startsWith("de") ? QString("Beschreibung") : QString("Description"));
}

void tst_ExternalTool::writeAndReadBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // The values are picked to strain the writer: characters outside ASCII, a path with a space, a
    // line break, and &lt;&amp;&gt;, which is read as <&> and must be escaped again on the way
    // out.
    const auto original
        = read(tool("<description>Ünïcødé ☃ 文字</description><displayname>N</displayname>"
                    "<category>C</category><order>3</order>"
                    "<executable output=\"ignore\" error=\"replaceselection\" "
                    "modifiesdocument=\"yes\"><path>p1</path><path>p 2</path>"
                    "<arguments>-x \"a b\" &lt;&amp;&gt;</arguments>"
                    "<input>line1\nline2</input><workingdirectory>%{D}</workingdirectory>"
                    "</executable>"));
    QVERIFY(original);
    ExternalTool written(*original);
    // The comparison below uses this copy and not the original, because equality includes the file
    // name and fromFile sets it.
    written.setFileName(dir.filePath("written.xml"));
    QString error;
    QVERIFY2(written.writeToFile(&error), qPrintable(error));

    const std::unique_ptr<ExternalTool> back(ExternalTool::fromFile(written.fileName(), &error));
    QVERIFY2(back, qPrintable(error));
    QVERIFY(*back == written);
    // Equality only shows that both sides agree. This compares with the literal, so a text garbled
    // in the first read would be noticed as well.
    QCOMPARE(back->description(), QString("Ünïcødé ☃ 文字"));

    QFile file(written.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the fixed pieces of the comment are checked; what stands between them may change from
    // run to run. The name and version in the second piece have to follow the application's own.
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.contains("<!--Written on ") && bytes.contains(" by Veltranix 2.5.81-->"),
        bytes.constData());

    // Without an order the file has no order element; empty texts are still written.
    ExternalTool plain;
    plain.setId("plain");
    plain.setFileName(dir.filePath("plain.xml"));
    QVERIFY2(plain.writeToFile(&error), qPrintable(error));
    QFile plainFile(plain.fileName());
    QVERIFY(plainFile.open(QIODevice::ReadOnly));
    const QByteArray plainBytes = plainFile.readAll();
    QVERIFY(!plainBytes.contains("<order"));
    QVERIFY(plainBytes.contains("<displayname"));
    QVERIFY(plainBytes.contains("<category"));
    // The flag is written out even when it is false, whereas empty arguments leave no element
    // behind.
    QVERIFY(plainBytes.contains("modifiesdocument=\"no\""));
    QVERIFY(!plainBytes.contains("<arguments"));
    const std::unique_ptr<ExternalTool> plainBack(ExternalTool::fromFile(plain.fileName(), &error));
    QVERIFY2(plainBack, qPrintable(error));
    QVERIFY(*plainBack == plain);
    QCOMPARE(plainBack->order(), -1);
}

// The working directory is moved to an empty folder, so that a file created under some fallback
// name would be found there.
void tst_ExternalTool::writeWithoutFileName()
{
    QTemporaryDir dir;
    ExternalTool t;
    t.setId("x");
    // This failure sets no text, so a caller has to look at the return value and not at the error
    // string.
    QString error = "untouched";
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const bool written = t.writeToFile(&error);
    // Restored before the first check: a failing QVERIFY returns at once and would leave the
    // process in a folder that is about to be deleted.
    QDir::setCurrent(before);
    QVERIFY(!written);
    QCOMPARE(error, QString("untouched"));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

void tst_ExternalTool::writeFailureReportsText()
{
    // A path below a regular file fails for root too.
    QTemporaryDir dir;
    // "file" is a plain file, so "file/tool.xml" has no directory it could be created in.
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ExternalTool t;
    t.setId("x");
    t.setFileName(dir.filePath("file/tool.xml"));
    QString error;
    QVERIFY(!t.writeToFile(&error));
    QVERIFY(!error.isEmpty());
}

void tst_ExternalTool::fromFileMissing()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!ExternalTool::fromFile(dir.filePath("missing.xml"), &error));
    QVERIFY(!error.isEmpty());

    // A relative name becomes the absolute path of the record.
    QFile file(dir.filePath("rel.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(tool(""));
    file.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const std::unique_ptr<ExternalTool> t(ExternalTool::fromFile("rel.xml", &error));
    QDir::setCurrent(before);
    QVERIFY2(t, qPrintable(error));
    // The current directory is already back to what it was, so the expected path is built from
    // dir.
    QCOMPARE(t->fileName(), QFileInfo(dir.filePath("rel.xml")).absoluteFilePath());
}

void tst_ExternalTool::copiesShareThePreset()
{
    auto first = new ExternalTool;
    first->setId("a");
    // The preset is copied from first before first has a preset, so it has none itself and no
    // reference cycle arises.
    first->setPreset(QSharedPointer<ExternalTool>(new ExternalTool(*first)));
    ExternalTool copy(*first);
    ExternalTool assigned;
    // Assigned in a separate statement on purpose: an initializer would call the copy constructor
    // again and leave operator= untested.
    assigned = *first;
    QCOMPARE(copy.preset().data(), first->preset().data());
    QCOMPARE(assigned.preset().data(), first->preset().data());
    // Deleting the source gives up one reference; the two copies still hold the preset, which must
    // stay usable.
    delete first;
    QVERIFY(copy.preset());
    QCOMPARE(copy.preset()->id(), QString("a"));
}

void tst_ExternalTool::equality()
{
    ExternalTool a;
    a.setId("a");
    a.setExecutables({ "x", "y" });
    ExternalTool b(a);
    b.setPreset(QSharedPointer<ExternalTool>(new ExternalTool));
    QVERIFY(a == b); // the preset does not count
    b.setExecutables({ "x" });
    QVERIFY(a != b);
    // Assigning a again brings b back to an equal state, so each inequality below comes from a
    // single changed field.
    b = a;
    b.setFileName("/elsewhere.xml");
    QVERIFY(a != b);
    b = a;
    b.setErrorMode(ExternalTool::Ignore);
    QVERIFY(a != b);
}

// No widgets are involved, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(tst_ExternalTool)

#include "tst_externaltool.moc"
