/*
 * Drives info bars as a user would and checks what appears on screen. InfoBar holds entries and
 * emits changed(); InfoBarDisplay follows one info bar and rebuilds a QFrame row per entry inside
 * the layout it was given. Clicking a close button first runs the entry's own receiver, then
 * removes the entry by id, which triggers the next rebuild. View supplies the layout and reads the
 * rows back from it, and Receiver logs slot calls. Replaced rows are deleted later, so tests that
 * check their deletion call processDeferredDeletes() first.
 */
#include <core/infobar.h>
#include <core/infobardisplay.h>
#include <warningwatcher.h>

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core;

// Records which of its slots ran, and whether the entry still existed then.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // Optional: while it is null, onCancel() reports the entry as gone.
    InfoBar *bar = nullptr;
    QStringList calls;

public slots:
    void onCustom() { calls << QStringLiteral("custom"); }
    // Looks for the fixed id "e", so a test that relies on this record must give its entry that
    // id.
    void onCancel()
    {
        calls << (bar && bar->containsInfo(QStringLiteral("e"))
                ? QStringLiteral("cancel, entry present")
                : QStringLiteral("cancel, entry gone"));
    }
};

// An editor view stand-in: a tool bar at index 0, the editor below; rows go in at index 1.
class View
{
public:
    View()
    {
        layout = new QVBoxLayout(&widget);
        toolBar = new QWidget;
        editor = new QWidget;
        layout->addWidget(toolBar);
        layout->addWidget(editor);
        // Needs the finished layout. Index 1 puts rows directly below the tool bar.
        display.setTarget(layout, 1);
    }

    // The rows on screen, top to bottom.
    QList<QFrame *> rows() const
    {
        QList<QFrame *> result;
        for (int i = 0; i < layout->count(); ++i) {
            // The tool bar and the editor are plain QWidgets and fail the cast. Just the layout's
            // own items are visited, so the QLabel inside a row, which is a QFrame too, is not
            // counted.
            if (auto frame = qobject_cast<QFrame *>(layout->itemAt(i)->widget()))
                result << frame;
        }
        return result;
    }

    QStringList rowTexts() const
    {
        QStringList texts;
        for (QFrame *row : rows())
            texts << row->findChild<QLabel *>()->text();
        return texts;
    }

    static QList<QToolButton *> buttons(QFrame *row) { return row->findChildren<QToolButton *>(); }
    // Relies on the close button being created after the action button. The list must not be
    // empty.
    static QToolButton *closeButton(QFrame *row) { return buttons(row).last(); }

    // Owns the layout and, through it, the tool bar, the editor and the rows. It is declared
    // before the display, so the display is destroyed first.
    QWidget widget;
    QVBoxLayout *layout = nullptr;
    QWidget *toolBar = nullptr;
    QWidget *editor = nullptr;
    InfoBarDisplay display;
};

// Test functions run outside an event loop, so nothing else would carry out a pending
// deleteLater(). The null receiver means the pending deletions of all objects are handled.
static void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class tst_InfoBar : public QObject
{
    Q_OBJECT

private slots:
    void entriesAndChangeSignals();
    void rowsShowNewestFirst();
    void duplicateIdsRemoveTheEarlierEntry();
    void rowContents_data();
    void rowContents();
    void cancelReceiverRunsBeforeRemoval();
    void slotNamesAreCopied();
    void closedRowIsDeletedAfterTheClick();
    void settingTheSameInfoBarRebuildsNothing();
    void destroyedInfoBarLeavesRowsUntilNextUpdate_data();
    void destroyedInfoBarLeavesRowsUntilNextUpdate();
    void rowsDeletedByOthersAreForgotten();
};

void tst_InfoBar::entriesAndChangeSignals()
{
    InfoBar bar;
    QSignalSpy changed(&bar, &InfoBar::changed);

    // Calls that alter nothing, such as clearing an empty bar or removing an unknown id, must not
    // emit changed(), as each signal costs a rebuild.
    bar.clear();
    QCOMPARE(changed.size(), 0);
    bar.removeInfo(QStringLiteral("absent"));
    QCOMPARE(changed.size(), 0);

    bar.addInfo(InfoBarEntry(QStringLiteral("a"), QStringLiteral("one")));
    // A second entry with the same id is added, neither rejected nor merged, and is signalled too.
    bar.addInfo(InfoBarEntry(QStringLiteral("a"), QStringLiteral("two")));
    QCOMPARE(changed.size(), 2);
    QVERIFY(bar.containsInfo(QStringLiteral("a")));
    QVERIFY(!bar.containsInfo(QStringLiteral("A")));

    bar.removeInfo(QStringLiteral("A")); // ids are case-sensitive
    QCOMPARE(changed.size(), 2);
    bar.removeInfo(QStringLiteral("a"));
    QCOMPARE(changed.size(), 3);
    // removeInfo() took one of the two entries, so the id is still found.
    QVERIFY(bar.containsInfo(QStringLiteral("a")));
    bar.clear();
    QCOMPARE(changed.size(), 4);
    QVERIFY(!bar.containsInfo(QStringLiteral("a")));
    bar.clear();
    QCOMPARE(changed.size(), 4);
}

void tst_InfoBar::rowsShowNewestFirst()
{
    View view;
    InfoBar bar;
    view.display.setInfoBar(&bar);
    QVERIFY(view.rows().isEmpty());

    bar.addInfo(InfoBarEntry(QStringLiteral("1"), QStringLiteral("first")));
    bar.addInfo(InfoBarEntry(QStringLiteral("2"), QStringLiteral("second")));
    bar.addInfo(InfoBarEntry(QStringLiteral("3"), QStringLiteral("<b>third</b>")));
    // Each row goes in at index 1 and pushes the earlier ones down. The label returns its source
    // text, so the tags show up here.
    QCOMPARE(view.rowTexts(),
        (QStringList {
            QStringLiteral("<b>third</b>"), QStringLiteral("second"), QStringLiteral("first") }));
    // Between the tool bar and the editor.
    QCOMPARE(view.layout->indexOf(view.toolBar), 0);
    // Three rows fill indexes 1 to 3.
    QCOMPARE(view.layout->indexOf(view.editor), 4);

    QFrame *row = view.rows().first();
    QCOMPARE(row->frameStyle(), int(QFrame::Panel | QFrame::Raised));
    QVERIFY(row->autoFillBackground());
    // The colours are checked in the inactive and disabled groups because a palette stores them
    // per group; setting the active one alone would let a row change its look when the window
    // loses focus.
    QCOMPARE(row->palette().color(QPalette::Inactive, QPalette::Window), QColor(0xff, 0xff, 0xe1));
    QCOMPARE(row->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::black));
    QVERIFY(row->findChild<QLabel *>()->wordWrap());
    QCOMPARE(row->findChild<QLabel *>()->textFormat(), Qt::AutoText);
}

void tst_InfoBar::duplicateIdsRemoveTheEarlierEntry()
{
    View view;
    InfoBar bar;
    view.display.setInfoBar(&bar);
    bar.addInfo(InfoBarEntry(QStringLiteral("dup"), QStringLiteral("earlier")));
    bar.addInfo(InfoBarEntry(QStringLiteral("dup"), QStringLiteral("later")));
    QCOMPARE(view.rowTexts(), (QStringList { QStringLiteral("later"), QStringLiteral("earlier") }));

    // Either close button names the id only, so the earlier entry (the lower row) goes.
    View::closeButton(view.rows().first())->click();
    // The clicked button belonged to the upper row, yet that row's text is the one that stays.
    QCOMPARE(view.rowTexts(), QStringList(QStringLiteral("later")));
    QVERIFY(bar.containsInfo(QStringLiteral("dup")));
    // The rows are fetched again, since the first click replaced them.
    View::closeButton(view.rows().first())->click();
    QVERIFY(view.rows().isEmpty());
    QVERIFY(!bar.containsInfo(QStringLiteral("dup")));
}

void tst_InfoBar::rowContents_data()
{
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("cancelText");
    // Includes the close button, which each row has, so the count is never below 1.
    QTest::addColumn<int>("buttonCount");
    QTest::newRow("label and close icon") << QString() << QString() << 1;
    QTest::newRow("action button") << QStringLiteral("Make Writable") << QString() << 2;
    QTest::newRow("text close button") << QString() << QStringLiteral("Dismiss") << 1;
    QTest::newRow("both") << QStringLiteral("Restore") << QStringLiteral("Ignore") << 2;
}

void tst_InfoBar::rowContents()
{
    QFETCH(QString, buttonText);
    QFETCH(QString, cancelText);
    QFETCH(int, buttonCount);
    View view;
    InfoBar bar;
    Receiver receiver;
    InfoBarEntry entry(QStringLiteral("Core.EditorManager.MakeWritable"), QStringLiteral("text"));
    if (!buttonText.isEmpty())
        entry.setCustomButtonInfo(buttonText, &receiver, SLOT(onCustom()));
    // A text with no receiver: the button gets a caption and still closes the row.
    if (!cancelText.isEmpty())
        entry.setCancelButtonInfo(cancelText, nullptr, nullptr);
    bar.addInfo(entry);
    // Set after the entry was added, so this also shows that entries already present get their
    // rows at once.
    view.display.setInfoBar(&bar);

    QCOMPARE(view.rows().size(), 1);
    const QList<QToolButton *> buttons = View::buttons(view.rows().first());
    QCOMPARE(buttons.size(), buttonCount);
    if (!buttonText.isEmpty())
        QCOMPARE(buttons.first()->text(), buttonText);

    QToolButton *close = buttons.last();
    // The close button carries the id of its entry, which is what the removal goes by.
    QCOMPARE(
        close->property("infoId").toString(), QStringLiteral("Core.EditorManager.MakeWritable"));
    if (cancelText.isEmpty()) {
        QVERIFY(close->autoRaise());
        QCOMPARE(close->toolTip(), QStringLiteral("Close"));
        QVERIFY(close->text().isEmpty());
    } else {
        QVERIFY(!close->autoRaise());
        QCOMPARE(close->text(), cancelText);
    }
}

void tst_InfoBar::cancelReceiverRunsBeforeRemoval()
{
    View view;
    InfoBar bar;
    Receiver receiver;
    receiver.bar = &bar;
    InfoBarEntry entry(QStringLiteral("e"), QStringLiteral("text"));
    entry.setCustomButtonInfo(QStringLiteral("Act"), &receiver, SLOT(onCustom()));
    // This overload takes no text, so the row keeps the icon form of the close button.
    entry.setCancelButtonInfo(&receiver, SLOT(onCancel()));
    bar.addInfo(entry);
    view.display.setInfoBar(&bar);

    View::buttons(view.rows().first()).first()->click();
    QCOMPARE(receiver.calls, QStringList(QStringLiteral("custom")));
    QVERIFY(bar.containsInfo(QStringLiteral("e"))); // the action button keeps the entry

    View::closeButton(view.rows().first())->click();
    // "Entry present" proves the order: the receiver is called while the entry still exists, so it
    // can look it up. Removing first would record "entry gone".
    QCOMPARE(receiver.calls,
        (QStringList { QStringLiteral("custom"), QStringLiteral("cancel, entry present") }));
    QVERIFY(!bar.containsInfo(QStringLiteral("e")));
    QVERIFY(view.rows().isEmpty());
}

void tst_InfoBar::slotNamesAreCopied()
{
    View view;
    InfoBar bar;
    Receiver receiver;
    receiver.bar = &bar;
    {
        // Slot names built at run time, gone before the rows are built.
        QByteArray custom = QByteArray("1") + "onCustom()";
        QByteArray cancel = QByteArray("1") + "onCancel()";
        InfoBarEntry entry(QStringLiteral("e"), QStringLiteral("text"));
        entry.setCustomButtonInfo(QStringLiteral("Act"), &receiver, custom.constData());
        entry.setCancelButtonInfo(QStringLiteral("Cancel"), &receiver, cancel.constData());
        // Overwriting the buffers makes a kept pointer show up as a failed connection for certain,
        // which freed memory alone might not do.
        custom.fill('x');
        cancel.fill('x');
        bar.addInfo(entry);
    }
    view.display.setInfoBar(&bar);
    View::buttons(view.rows().first()).first()->click();
    View::closeButton(view.rows().first())->click();
    QCOMPARE(receiver.calls,
        (QStringList { QStringLiteral("custom"), QStringLiteral("cancel, entry present") }));
}

void tst_InfoBar::closedRowIsDeletedAfterTheClick()
{
    View view;
    InfoBar bar;
    view.display.setInfoBar(&bar);
    bar.addInfo(InfoBarEntry(QStringLiteral("a"), QStringLiteral("a")));
    bar.addInfo(InfoBarEntry(QStringLiteral("b"), QStringLiteral("b")));
    // QPointers turn null when their object is deleted, so they tell a hidden row from a deleted
    // one.
    QPointer<QFrame> rowB = view.rows().first();
    QPointer<QToolButton> closeB = View::closeButton(rowB);

    closeB->click(); // the button must survive its own clicked() signal
    QVERIFY(closeB);
    // The row leaves the screen and the layout at once; just its deletion waits. Deleting it
    // inside the click would destroy the button while it is still emitting.
    QVERIFY(rowB->isHidden());
    QCOMPARE(view.layout->indexOf(rowB), -1);
    QCOMPARE(view.rowTexts(), QStringList(QStringLiteral("a")));
    // The tool bar, the row for "a" and the editor.
    QCOMPARE(view.layout->count(), 3);

    processDeferredDeletes();
    QVERIFY(!rowB);
    QVERIFY(!closeB);
    QCOMPARE(view.rowTexts(), QStringList(QStringLiteral("a")));
}

void tst_InfoBar::settingTheSameInfoBarRebuildsNothing()
{
    View view;
    InfoBar bar;
    bar.addInfo(InfoBarEntry(QStringLiteral("a"), QStringLiteral("a")));
    view.display.setInfoBar(&bar);
    // A rebuild would put a new frame in place of this one, with the same text, so the frame
    // itself is tracked.
    QPointer<QFrame> row = view.rows().first();

    view.display.setInfoBar(&bar);
    // Without this a row replaced by mistake would still be alive and the next check would pass
    // wrongly.
    processDeferredDeletes();
    QVERIFY(row);
    QCOMPARE(view.rows(), QList<QFrame *> { row.data() });

    // Pointing the display at no info bar removes the rows immediately, without waiting for a
    // change.
    view.display.setInfoBar(nullptr);
    QVERIFY(view.rows().isEmpty());
    processDeferredDeletes();
    QVERIFY(!row);

    // No longer followed: changes of the old info bar build nothing.
    bar.addInfo(InfoBarEntry(QStringLiteral("b"), QStringLiteral("b")));
    QVERIFY(view.rows().isEmpty());
}

void tst_InfoBar::destroyedInfoBarLeavesRowsUntilNextUpdate_data()
{
    QTest::addColumn<bool>("another"); // false: the display is pointed at no info bar
    QTest::newRow("another info bar") << true;
    QTest::newRow("no info bar") << false;
}

void tst_InfoBar::destroyedInfoBarLeavesRowsUntilNextUpdate()
{
    QFETCH(bool, another);
    View view;
    auto bar = std::make_unique<InfoBar>();
    bar->addInfo(InfoBarEntry(QStringLiteral("a"), QStringLiteral("stale")));
    view.display.setInfoBar(bar.get());
    // The entries go with the info bar, but its destruction alone does not make the display
    // update.
    bar.reset();
    processDeferredDeletes();
    QCOMPARE(view.rowTexts(), QStringList(QStringLiteral("stale")));

    // Closing a stale row removes nothing and does not crash.
    View::closeButton(view.rows().first())->click();
    QCOMPARE(view.rowTexts(), QStringList(QStringLiteral("stale")));

    // Declared after the view and so destroyed before it, which leaves the display without its
    // info bar once more at the end.
    InfoBar other;
    other.addInfo(InfoBarEntry(QStringLiteral("b"), QStringLiteral("fresh")));
    view.display.setInfoBar(another ? &other : nullptr);
    QCOMPARE(view.rowTexts(), another ? QStringList(QStringLiteral("fresh")) : QStringList());
}

void tst_InfoBar::rowsDeletedByOthersAreForgotten()
{
    InfoBar bar;
    bar.addInfo(InfoBarEntry(QStringLiteral("a"), QStringLiteral("a")));
    bar.addInfo(InfoBarEntry(QStringLiteral("b"), QStringLiteral("b")));
    {
        View view;
        view.display.setInfoBar(&bar);
        // Deletes the upper row, "b", directly, so the layout drops it without the display being
        // asked.
        delete view.rows().first();
        QCOMPARE(view.rowTexts(), QStringList(QStringLiteral("a")));
        // The rebuild replaces the remaining row and does not touch the deleted one.
        bar.addInfo(InfoBarEntry(QStringLiteral("c"), QStringLiteral("c")));
        // "b" is back because only its row was deleted; the entry is still in the info bar.
        QCOMPARE(view.rowTexts(),
            (QStringList { QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a") }));
        processDeferredDeletes();
        // The old row for "a" is gone by now, and the three new ones are unaffected.
        QCOMPARE(view.rows().size(), 3);
    }

    // A display that outlives the view's widget and layout builds nothing and does not crash.
    InfoBarDisplay display;
    {
        // Destroyed at the end of this block, together with the layout and rows it owns, while the
        // display and the info bar live on.
        QWidget host;
        auto layout = new QVBoxLayout(&host);
        display.setTarget(layout, 0);
        display.setInfoBar(&bar);
        // Direct children only, because the QLabel in each row inherits QFrame and would be
        // counted as well.
        QCOMPARE(host.findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly).size(), 3);
    }
    // Rows built without the layout would have no parent and show up as windows of their own.
    const int windows = QApplication::topLevelWidgets().size();
    {
        TestKit::WarningWatcher noWarnings;
        bar.addInfo(InfoBarEntry(QStringLiteral("d"), QStringLiteral("d")));
        processDeferredDeletes();
    }
    // A row built without a parent would be a top-level widget and raise this number.
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

QTEST_MAIN(tst_InfoBar)

#include "tst_infobar.moc"
