/*
 * Tests how the variable manager stores, describes and looks up variables, and how macro expansion
 * reads them. A lookup first emits variableUpdateRequested and reads the stored value only
 * afterwards, so a slot connected by a test can insert or remove the value in between. Values and
 * descriptions are kept apart: either can exist for a name without the other. The expander goes
 * through the same lookup, with names turned into UTF-8 bytes.
 */
#include <core/variablemanager.h>

#include <utils/abstractmacroexpander.h>

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Core;

class tst_VariableManager : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_vm = std::make_unique<VariableManager>(); }
    // The old manager must be gone before init() runs again, as make_unique builds the new one
    // before the assignment deletes the old one, and two would then exist at once.
    void cleanup() { m_vm.reset(); }

    void instanceFollowsLifetime();
    void everyLookupAsksProvidersFirst();
    void registeredVariableWithoutValue();
    void valueWithoutRegistration();
    void providerRemovingValueWins();
    void variablesSortedByBytes();
    void removeAndReregister();
    void expanderUsesFreshValues();

private:
    std::unique_ptr<VariableManager> m_vm;
};

void tst_VariableManager::instanceFollowsLifetime()
{
    QCOMPARE(VariableManager::instance(), m_vm.get());
    // cleanup() later resets an already empty pointer, which does nothing.
    m_vm.reset();
    QCOMPARE(VariableManager::instance(), nullptr);
}

void tst_VariableManager::everyLookupAsksProvidersFirst()
{
    QSignalSpy spy(m_vm.get(), &VariableManager::variableUpdateRequested);
    int counter = 0;
    // The slot runs inside value(), before it returns. It refers to a local counter, so no lookup
    // may follow once this test function has ended.
    connect(m_vm.get(), &VariableManager::variableUpdateRequested, this,
        [this, &counter](const QByteArray &name) {
            if (name == "CurrentDocument:XPos")
                m_vm->insert(name, QString::number(++counter));
        });

    bool found = false;
    QCOMPARE(m_vm->value("CurrentDocument:XPos", &found), QStringLiteral("1"));
    QVERIFY(found);
    // The provider answers "2", so the default is not used. The next lookup finds no value and
    // returns its default, yet it still emits the signal, which makes three.
    QCOMPARE(m_vm->value("CurrentDocument:XPos", QStringLiteral("d")), QStringLiteral("2"));
    QCOMPARE(m_vm->value("Unprovided", QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.at(2).at(0).toByteArray(), QByteArray("Unprovided"));

    // insert, remove and descriptions emit nothing.
    m_vm->insert("X", QStringLiteral("x"));
    m_vm->remove("X");
    m_vm->registerVariable("X", QStringLiteral("An x"));
    QCOMPARE(m_vm->variableDescription("X"), QStringLiteral("An x"));
    QCOMPARE(spy.size(), 3);
}

void tst_VariableManager::registeredVariableWithoutValue()
{
    m_vm->registerVariable("CurrentDocument:FilePath", QStringLiteral("Full path"));
    // Starts as true, so the check below passes only if the lookup writes false.
    bool found = true;
    const QString v = m_vm->value("CurrentDocument:FilePath", &found);
    QVERIFY(!found);
    QVERIFY(v.isEmpty());
    // Needed besides the comparisons, because QCOMPARE does not tell a null string from an empty
    // one.
    QVERIFY(v.isNull());
    QCOMPARE(m_vm->value("CurrentDocument:FilePath"), QString()); // the flag may be omitted

    QString result = QStringLiteral("stale");
    // The cast gives direct access to lookupMacroValue(). It is not checked at run time, so it
    // relies on the manager's expander being of this type. A failed lookup must also clear the old
    // text in the result.
    auto *zel = static_cast<Utils::AbstractZelMacroExpander *>(m_vm->macroExpander());
    QVERIFY(!zel->lookupMacroValue(QStringLiteral("CurrentDocument:FilePath"), &result));
    QCOMPARE(result, QString());
}

void tst_VariableManager::valueWithoutRegistration()
{
    m_vm->insert("Hidden", QStringLiteral("h"));
    bool found = false;
    QCOMPARE(m_vm->value("Hidden", &found), QStringLiteral("h"));
    QVERIFY(found);
    QCOMPARE(Utils::expandMacros(QStringLiteral("<%{Hidden}>"), m_vm->macroExpander()),
        QStringLiteral("<h>"));
    // Only registered names are listed, although the value can be looked up and expanded.
    QVERIFY(m_vm->variables().isEmpty());
    QCOMPARE(m_vm->variableDescription("Hidden"), QString());
    // An empty value is still a value.
    m_vm->insert("Blank", QString());
    QCOMPARE(m_vm->value("Blank", &found), QString());
    QVERIFY(found);
    QCOMPARE(m_vm->value("Blank", QStringLiteral("d")), QString());
}

void tst_VariableManager::providerRemovingValueWins()
{
    m_vm->insert("CurrentDocument:YPos", QStringLiteral("12"));
    // The value is still stored when the lookup starts and is gone when the signal returns.
    // Reading it before emitting would return "12".
    connect(m_vm.get(), &VariableManager::variableUpdateRequested, this,
        [this](const QByteArray &name) { m_vm->remove(name); });
    QCOMPARE(m_vm->value("CurrentDocument:YPos", QStringLiteral("none")), QStringLiteral("none"));
    // The lookup above has removed the value, so it is stored again for the other overload.
    m_vm->insert("CurrentDocument:YPos", QStringLiteral("12"));
    bool found = true;
    QCOMPARE(m_vm->value("CurrentDocument:YPos", &found), QString());
    QVERIFY(!found);
}

void tst_VariableManager::variablesSortedByBytes()
{
    const QList<QByteArray> names { "b", "a", "B", "A", "_x", "\xc3\xa9", "a:b", "a." };
    for (const QByteArray &name : names)
        m_vm->registerVariable(name, QString::fromUtf8(name));
    m_vm->insert("valueOnly", QStringLiteral("v"));
    // Upper case (0x41) comes before "_" (0x5f) and lower case (0x61). "a." precedes "a:b" because
    // 0x2e is less than 0x3a, and 0xc3 sorts last only when bytes compare as unsigned.
    const QList<QByteArray> expected { "A", "B", "_x", "a", "a.", "a:b", "b", "\xc3\xa9" };
    QCOMPARE(m_vm->variables(), expected);
}

void tst_VariableManager::removeAndReregister()
{
    QVERIFY(!m_vm->remove("Never"));
    m_vm->insert("Once", QStringLiteral("1"));
    QVERIFY(m_vm->remove("Once"));
    QVERIFY(!m_vm->remove("Once"));
    QVERIFY(!m_vm->remove("once")); // case-sensitive

    m_vm->registerVariable("V", QStringLiteral("first"));
    m_vm->registerVariable("V", QStringLiteral("second"));
    // Registering a name again replaces its description and adds no second entry.
    QCOMPARE(m_vm->variables(), QList<QByteArray> { "V" });
    QCOMPARE(m_vm->variableDescription("V"), QStringLiteral("second"));
    bool found = true;
    m_vm->value("V", &found); // a description adds no value
    QVERIFY(!found);
}

void tst_VariableManager::expanderUsesFreshValues()
{
    int n = 0;
    connect(m_vm.get(), &VariableManager::variableUpdateRequested, this,
        [this, &n](const QByteArray &name) {
            if (name == QByteArray("Count\xc3\xa9"))
                m_vm->insert(name, QString::number(++n));
        });
    const QString text = QStringLiteral("%{Count") + QChar(0xe9) + QStringLiteral("} %{Count")
        + QChar(0xe9) + QStringLiteral("} %{Unknown}");
    // Both uses of the name ask the provider again, hence 1 and then 2 in one expansion. An
    // unknown name stays in the text with its marks.
    QCOMPARE(Utils::expandMacros(text, m_vm->macroExpander()), QStringLiteral("1 2 %{Unknown}"));

    // The expander asks the manager with the name's UTF-8 bytes.
    auto *zel = static_cast<Utils::AbstractZelMacroExpander *>(m_vm->macroExpander());
    // The "t" ends the hex escape before it. A letter from a to f in that place would be read as
    // part of the number.
    m_vm->insert("\xc3\xa9t\xc3\xa9", QStringLiteral("summer"));
    QString result;
    QVERIFY(zel->lookupMacroValue(QString(QChar(0xe9)) + QLatin1Char('t') + QChar(0xe9), &result));
    QCOMPARE(result, QStringLiteral("summer"));
}

// Nothing here needs widgets, so a core application is enough.
QTEST_GUILESS_MAIN(tst_VariableManager)

#include "tst_variablemanager.moc"
