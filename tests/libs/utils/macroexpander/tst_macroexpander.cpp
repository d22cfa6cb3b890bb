/*
 * Checks how %{Name} references in a text are replaced, with a map as the source of the values.
 * MapExpander answers each lookup from its map and records the name it was asked for, so a test
 * can check the resulting text as well as the lookups behind it. The table-driven test runs each
 * row through the overload that returns a new string and through the one that changes its argument
 * in place.
 */
#include <utils/abstractmacroexpander.h>

#include <QMap>
#include <QtTest>

using namespace Utils;

using Values = QMap<QString, QString>;
// Lets a QVariant hold the map, which addColumn<Values>() and QFETCH need.
Q_DECLARE_METATYPE(Values)

class MapExpander : public AbstractZelMacroExpander
{
public:
    bool lookupMacroValue(const QString &name, QString *ret) override
    {
        // Recorded before the map is searched, so names that are not found appear in the list too.
        lookups << name;
        const auto it = values.constFind(name);
        if (it == values.constEnd()) {
            // The return value, not an empty string, tells a missing name from an empty value:
            // %{Empty} vanishes from the text, while %{Nope} stays in it.
            ret->clear();
            return false;
        }
        *ret = it.value();
        return true;
    }

    Values values;
    QStringList lookups;
};

class tst_MacroExpander : public QObject
{
    Q_OBJECT

private slots:
    void expand_data();
    void expand();
    void eachReferenceIsLookedUpOnce();
    void findMacroReportsPositionAndLength();
};

void tst_MacroExpander::expand_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("expected");

    const Values v { { QStringLiteral("A"), QStringLiteral("alpha") },
        { QStringLiteral("CurrentDocument:FilePath"), QStringLiteral("/p/f.cpp") },
        { QStringLiteral("Empty"), QString() }, { QStringLiteral("Self"), QStringLiteral("%{A}") },
        { QStringLiteral("Brace"), QStringLiteral("}x") },
        { QStringLiteral("sp ace"), QStringLiteral("s") },
        { QString(QChar(0xe9)), QStringLiteral("e-acute") } };

    QTest::newRow("no macros") << QStringLiteral("plain % { } text") << v
                               << QStringLiteral("plain % { } text");
    QTest::newRow("empty text") << QString() << v << QString();
    QTest::newRow("one") << QStringLiteral("%{CurrentDocument:FilePath}") << v
                         << QStringLiteral("/p/f.cpp");
    QTest::newRow("surrounded") << QStringLiteral("-o %{A}.o") << v << QStringLiteral("-o alpha.o");
    QTest::newRow("adjacent") << QStringLiteral("%{A}%{A}") << v << QStringLiteral("alphaalpha");
    QTest::newRow("empty value") << QStringLiteral("[%{Empty}]") << v << QStringLiteral("[]");
    QTest::newRow("unknown stays")
        << QStringLiteral("%{Nope} %{A}") << v << QStringLiteral("%{Nope} alpha");
    QTest::newRow("empty name stays")
        << QStringLiteral("%{} %{A}") << v << QStringLiteral("%{} alpha");
    // The second reference has no closing brace, so it stays as text although A is known.
    QTest::newRow("unterminated") << QStringLiteral("%{A} %{A") << v << QStringLiteral("alpha %{A");
    QTest::newRow("case-sensitive") << QStringLiteral("%{a}") << v << QStringLiteral("%{a}");
    QTest::newRow("values are not expanded again")
        << QStringLiteral("%{Self}") << v << QStringLiteral("%{A}");
    // The brace in the value is plain text: the result is }x followed by the expansion of the next
    // reference.
    QTest::newRow("value with a brace")
        << QStringLiteral("%{Brace}%{A}") << v << QStringLiteral("}xalpha");
    // Only the inner %{A} is replaced; the %{alpha} that this forms is not looked up in turn.
    QTest::newRow("inner reference")
        << QStringLiteral("%{%{A}}") << v << QStringLiteral("%{alpha}");
    QTest::newRow("blank in name") << QStringLiteral("%{sp ace}") << v << QStringLiteral("s");
    QTest::newRow("non-ASCII name") << (QStringLiteral("%{") + QChar(0xe9) + QLatin1Char('}')) << v
                                    << QStringLiteral("e-acute");
    QTest::newRow("percent before") << QStringLiteral("%%{A}") << v << QStringLiteral("%alpha");
}

void tst_MacroExpander::expand()
{
    QFETCH(QString, input);
    QFETCH(Values, values);
    QFETCH(QString, expected);
    MapExpander mx;
    mx.values = values;
    QCOMPARE(expandMacros(input, &mx), expected);
    QString inPlace = input;
    expandMacros(&inPlace, &mx);
    QCOMPARE(inPlace, expected);
}

void tst_MacroExpander::eachReferenceIsLookedUpOnce()
{
    MapExpander mx;
    mx.values.insert(QStringLiteral("A"), QStringLiteral("%{B}"));
    mx.values.insert(QStringLiteral("B"), QStringLiteral("b"));
    // The b at the end comes from the reference in the input. Expanding the value of A again would
    // put a second B into the lookups.
    QCOMPARE(expandMacros(QStringLiteral("%{A} %{X} %{B}"), &mx), QStringLiteral("%{B} %{X} b"));
    QCOMPARE(mx.lookups,
        (QStringList { QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("B") }));
}

void tst_MacroExpander::findMacroReportsPositionAndLength()
{
    MapExpander mx;
    mx.values.insert(QStringLiteral("Name"), QStringLiteral("v"));
    const QString text = QStringLiteral("ab %{Nope} %{Name} c");
    int pos = 0;
    QString value;
    // The unknown %{Nope} at index 3 is passed over. %{Name} starts at index 11 and is 7
    // characters long, counted from the percent sign to the closing brace.
    QCOMPARE(mx.findMacro(text, &pos, &value), 7);
    QCOMPARE(pos, 11);
    QCOMPARE(value, QStringLiteral("v"));
    // Index 12 is the brace after the percent sign, so no whole reference is left from there on.
    pos = 12;
    QCOMPARE(mx.findMacro(text, &pos, &value), 0);
}

QTEST_GUILESS_MAIN(tst_MacroExpander)

#include "tst_macroexpander.moc"
