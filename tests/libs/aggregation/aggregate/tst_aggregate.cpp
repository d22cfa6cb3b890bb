/*
 * Checks how an Aggregate binds separate QObjects into one unit that can be searched by type and
 * that lives and dies together. The empty Interface classes serve as distinct types to ask for.
 * Each test adds components to an aggregate and then asks through query(), query_all() or
 * parentAggregate(), or deletes one part and watches the rest. Ownership is shared: deleting a
 * component or the aggregate takes the other members along, so a test deletes one object per
 * aggregate, not every member.
 */
#include <aggregation/aggregate.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace Aggregation;

class Interface1 : public QObject
{
    Q_OBJECT
};

// Derives from Interface1, so a query for the base type has to find it too, while a query for
// Interface11 must pass over a plain Interface1.
class Interface11 : public Interface1
{
    Q_OBJECT
};

class Interface2 : public QObject
{
    Q_OBJECT
};

class Interface3 : public QObject
{
    Q_OBJECT
};

class tst_Aggregate : public QObject
{
    Q_OBJECT

private slots:
    void queryFindsComponents();
    void queryAllFindsEveryMatch();
    void deletingOneComponentDeletesAll();
    void deletingAggregateDeletesComponents();
    void removeAndReAdd();
    void foreignComponentsAreLeftAlone();
    void nullIsSafe();
};

void tst_Aggregate::queryFindsComponents()
{
    auto aggregate = new Aggregate;
    auto c1 = new Interface1;
    auto c2 = new Interface2;
    aggregate->add(c1);
    aggregate->add(c2);
    // The question goes to one component and the answer is its sibling, so the lookup has to go
    // through the aggregate they share.
    QCOMPARE(query<Interface1>(c2), c1);
    QCOMPARE(query<Interface2>(c1), c2);
    QCOMPARE(query<Interface2>(aggregate), c2);
    QCOMPARE(query<Interface3>(c1), nullptr);
    // An object outside every aggregate answers for itself only.
    Interface3 lone;
    QCOMPARE(query<Interface3>(&lone), &lone);
    QCOMPARE(query<Interface1>(&lone), nullptr);
    delete aggregate;
}

void tst_Aggregate::queryAllFindsEveryMatch()
{
    auto aggregate = new Aggregate;
    auto c1 = new Interface1;
    auto c11 = new Interface11;
    auto c2 = new Interface2;
    aggregate->add(c1);
    aggregate->add(c2);
    aggregate->add(c11);
    // Matches come in the order of adding: c1, then c11, with c2 between them skipped.
    QCOMPARE(query_all<Interface1>(c2), (QList<Interface1 *> { c1, c11 }));
    QCOMPARE(query_all<Interface11>(c1), (QList<Interface11 *> { c11 }));
    QCOMPARE(query_all<Interface3>(c1), QList<Interface3 *>());
    Interface11 lone;
    QCOMPARE(query_all<Interface1>(&lone), (QList<Interface1 *> { &lone }));
    delete aggregate;
}

void tst_Aggregate::deletingOneComponentDeletesAll()
{
    // A QPointer turns null when its object is destroyed, so the checks after the delete don't
    // touch freed memory.
    QPointer<Aggregate> aggregate = new Aggregate;
    QPointer<QObject> c1 = new Interface1;
    QPointer<QObject> c2 = new Interface2;
    QPointer<QObject> c3 = new Interface3;
    aggregate->add(c1);
    aggregate->add(c2);
    aggregate->add(c3);
    // The middle component is deleted, so one added before it and one added after it must both go.
    delete c2.data();
    QVERIFY(aggregate.isNull());
    QVERIFY(c1.isNull());
    QVERIFY(c3.isNull());
}

void tst_Aggregate::deletingAggregateDeletesComponents()
{
    QPointer<Aggregate> aggregate = new Aggregate;
    QPointer<QObject> c1 = new Interface1;
    QPointer<QObject> c2 = new Interface2;
    aggregate->add(c1);
    aggregate->add(c2);
    delete aggregate.data();
    QVERIFY(c1.isNull());
    QVERIFY(c2.isNull());
}

void tst_Aggregate::removeAndReAdd()
{
    auto aggregate = new Aggregate;
    auto c1 = new Interface1;
    auto c2 = new Interface2;
    QSignalSpy changed(aggregate, &Aggregate::changed);
    aggregate->add(c1);
    aggregate->add(c2);
    aggregate->add(c2); // already there: no change
    // Three calls to add() but two signals, since the repeated c2 is ignored.
    QCOMPARE(changed.count(), 2);

    aggregate->remove(c2);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(query<Interface2>(c1), nullptr);
    QCOMPARE(Aggregate::parentAggregate(c2), nullptr);
    // A removed component lives on on its own, and its deletion no longer takes the aggregate.
    QPointer<Aggregate> guard = aggregate;
    delete c2;
    QVERIFY(!guard.isNull());

    auto c3 = new Interface2;
    aggregate->add(c3);
    QCOMPARE(query<Interface2>(c1), c3);
    delete aggregate;
}

void tst_Aggregate::foreignComponentsAreLeftAlone()
{
    auto a = new Aggregate;
    auto b = new Aggregate;
    auto a1 = new Interface1;
    auto a2 = new Interface2;
    auto b1 = new Interface1;
    a->add(a1);
    a->add(a2);
    b->add(b1);

    // Has to be announced before the add() that triggers it; QTest fails the test if the warning
    // never comes.
    QTest::ignoreMessage(
        QtWarningMsg, "Cannot add a component that belongs to a different aggregate");
    b->add(a2);
    QCOMPARE(query<Interface2>(b1), nullptr);

    // Removing another aggregate's component through the wrong aggregate changes nothing.
    QSignalSpy changed(b, &Aggregate::changed);
    b->remove(a2);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(Aggregate::parentAggregate(a2), a);
    QCOMPARE(query<Interface1>(a2), a1);

    QPointer<QObject> guardA2 = a2;
    // Takes b1 along but must spare a2, which b refused; a2 goes only with its own aggregate a.
    delete b;
    QVERIFY(!guardA2.isNull());
    delete a;
    QVERIFY(guardA2.isNull());
}

void tst_Aggregate::nullIsSafe()
{
    QObject *none = nullptr;
    Aggregate *noAggregate = nullptr;
    QCOMPARE(query<Interface1>(none), nullptr);
    QCOMPARE(query<Interface1>(noAggregate), nullptr);
    QVERIFY(query_all<Interface1>(none).isEmpty());
    Aggregate aggregate;
    aggregate.add(nullptr);
    aggregate.remove(nullptr);
    // Adding null leaves no entry behind, so the list stays empty rather than holding a null
    // pointer.
    QVERIFY(aggregate.components<QObject>().isEmpty());
}

QTEST_GUILESS_MAIN(tst_Aggregate)
#include "tst_aggregate.moc"
