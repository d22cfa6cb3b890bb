// The magic header dialog: what it accepts and refuses, the values it shows for adding and for
// editing, and the "Use Recommended" box.

#include <core/mimetypemagicdialog.h>

#include <modaldialoganswerer.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace Core::Internal;

// Each test builds its own dialog on the stack and works it through child widgets found by object
// name, so renaming a widget in the dialog breaks the tests that look it up. Results are read with
// magicData(), which still answers after the dialog has closed, since closing only hides it.
class tst_MimeTypeMagicDialog : public QObject
{
    Q_OBJECT

private slots:
    void acceptsAndRefuses_data();
    void acceptsAndRefuses();
    void initialValuesForAdding();
    void editingClampsToTheRanges();
    void useRecommendedResetsAndDisables();
    void titleSurvivesLanguageChange();
    void cancelRejects();
};

// Looks up the widgets governed by the "Use Recommended" box. A name that is not found puts a null
// pointer in the list, so a caller can tell that a widget is missing.
static QList<QWidget *> recommendedWidgets(QDialog &dialog)
{
    QList<QWidget *> widgets;
    for (const char *name : { "startRangeLabel", "startRangeSpinBox", "endRangeLabel",
             "endRangeSpinBox", "priorityLabel", "prioritySpinBox", "noteLabel" })
        widgets.append(dialog.findChild<QWidget *>(QLatin1String(name)));
    return widgets;
}

// The byte rows pin down how far the pattern check goes: "hello" and a bad hex digit are refused,
// while a value above 0xff, a lone backslash and a number without a backslash pass.
void tst_MimeTypeMagicDialog::acceptsAndRefuses_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty string") << ""
                                  << "string" << false;
    QTest::newRow("empty byte") << ""
                                << "byte" << false;
    QTest::newRow("text as string") << "hello world"
                                    << "string" << true;
    QTest::newRow("text as byte") << "hello"
                                  << "byte" << false;
    QTest::newRow("four bytes") << "\\0x7f\\0x45\\0x4c\\0x46"
                                << "byte" << true;
    QTest::newRow("no hex digit") << "\\0x7g"
                                  << "byte" << false;
    QTest::newRow("wider than a byte") << "\\0x1ff"
                                       << "byte" << true;
    QTest::newRow("backslash only") << "\\"
                                    << "byte" << true;
    QTest::newRow("without backslash") << "0x7f"
                                       << "byte" << true;
}

// A refusal opens a modal box inside the click on OK, and that click returns only when the box is
// closed. The answerer therefore has to be waiting before the click, or the test would hang there.
void tst_MimeTypeMagicDialog::acceptsAndRefuses()
{
    QFETCH(QString, value);
    QFETCH(QString, type);
    QFETCH(bool, accepted);

    MimeTypeMagicDialog dialog;
    dialog.findChild<QLineEdit *>("valueLineEdit")->setText(value);
    dialog.findChild<QRadioButton *>(type == "string" ? "stringRadioButton" : "byteRadioButton")
        ->setChecked(true);
    dialog.show();

    QString seenTitle;
    QString seenText;
    // NoIcon as the start value makes the later comparison with Critical fail if no message box
    // was seen.
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    auto answerer = TestKit::answerNextModalDialog(
        [&](QWidget *w) {
            if (auto box = qobject_cast<QMessageBox *>(w)) {
                seenTitle = box->windowTitle();
                seenText = box->text();
                seenIcon = box->icon();
                box->button(QMessageBox::Ok)->click();
            }
        },
        accepted ? 300 : 5000);
    QSignalSpy acceptedSpy(&dialog, &QDialog::accepted);
    dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->click();

    if (accepted) {
        QCOMPARE(acceptedSpy.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepting must not show a box, not even one that was closed again before the dialog
        // finished.
        QVERIFY(!answerer->hasAnswered());
        QCOMPARE(dialog.magicData().value, value);
        QCOMPARE(dialog.magicData().type, type);
    } else {
        QVERIFY(answerer->hasAnswered());
        QCOMPARE(seenTitle, QString("Error"));
        QCOMPARE(seenText, QString("Not a valid byte pattern."));
        QCOMPARE(seenIcon, QMessageBox::Critical);
        QCOMPARE(acceptedSpy.count(), 0);
        QVERIFY(dialog.isVisible());
        // Nothing the user typed is lost.
        QCOMPARE(dialog.magicData().value, value);
        QCOMPARE(dialog.magicData().type, type);
    }
    delete answerer;
}

// Reads a dialog that is never shown, which is enough because isEnabled() does not depend on
// visibility. The expected start is an empty value of type "string", range 0 to 0 and priority 50.
void tst_MimeTypeMagicDialog::initialValuesForAdding()
{
    MimeTypeMagicDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Add Magic Header"));
    QCOMPARE(dialog.objectName(), QString("Core__Internal__MimeTypeMagicDialog"));
    const MagicHeaderData data = dialog.magicData();
    QCOMPARE(data.value, QString());
    QCOMPARE(data.type, QString("string"));
    QCOMPARE(data.start, 0);
    QCOMPARE(data.end, 0);
    QCOMPARE(data.priority, 50);
    auto box = dialog.findChild<QGroupBox *>("useRecommendedGroupBox");
    QVERIFY(box->isCheckable());
    QVERIFY(box->isChecked());
    QCOMPARE(box->title(), QString("Use Recommended"));
    for (QWidget *w : recommendedWidgets(dialog)) {
        QVERIFY(w);
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }
    QCOMPARE(dialog.findChild<QLabel *>("noteLabel")->text(),
        QString("<i>Note: Wide range values might impact Veltranix's performance when opening "
                "files.</i>"));
}

// Feeds in values outside the limits: start 12000 comes back as 9999 and priority 0 as 1, while
// end 3 is within range and stays. The end may lie below the start; the two are limited separately
// and not swapped.
void tst_MimeTypeMagicDialog::editingClampsToTheRanges()
{
    MimeTypeMagicDialog dialog;
    MagicHeaderData in;
    in.value = "\\0x01";
    in.type = "byte";
    in.start = 12000;
    in.end = 3;
    in.priority = 0;
    dialog.setMagicData(in);
    QVERIFY(dialog.findChild<QRadioButton *>("byteRadioButton")->isChecked());
    // Editing leaves "Use Recommended" as it was.
    QVERIFY(dialog.findChild<QGroupBox *>("useRecommendedGroupBox")->isChecked());

    dialog.show();
    dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const MagicHeaderData out = dialog.magicData();
    QCOMPARE(out.value, in.value);
    QCOMPARE(out.type, QString("byte"));
    QCOMPARE(out.start, 9999);
    QCOMPARE(out.end, 3);
    QCOMPARE(out.priority, 1);
}

// The values 10, 20 and 80 all differ from the recommended 0, 0 and 50, so the final comparisons
// show that checking the box again resets the fields.
void tst_MimeTypeMagicDialog::useRecommendedResetsAndDisables()
{
    MimeTypeMagicDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto box = dialog.findChild<QGroupBox *>("useRecommendedGroupBox");

    // The user unchecks the box: the fields open up and take other values.
    box->setChecked(false);
    // setChecked() emits toggled() but not clicked(), which QGroupBox sends for a user's action,
    // so the test emits it by hand.
    emit box->clicked(false);
    for (QWidget *w : recommendedWidgets(dialog))
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    dialog.findChild<QSpinBox *>("startRangeSpinBox")->setValue(10);
    dialog.findChild<QSpinBox *>("endRangeSpinBox")->setValue(20);
    dialog.findChild<QSpinBox *>("prioritySpinBox")->setValue(80);

    box->setChecked(true);
    emit box->clicked(true);
    for (QWidget *w : recommendedWidgets(dialog))
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    const MagicHeaderData data = dialog.magicData();
    QCOMPARE(data.start, 0);
    QCOMPARE(data.end, 0);
    QCOMPARE(data.priority, 50);
}

void tst_MimeTypeMagicDialog::titleSurvivesLanguageChange()
{
    MimeTypeMagicDialog dialog;
    dialog.setWindowTitle("something else");
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the texts can be compared on the next line, and it does not
    // take ownership of the event, which may therefore live on the stack.
    QApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QString("Add Magic Header"));
    QCOMPARE(dialog.findChild<QLabel *>("valueLabel")->text(), QString("Value:"));
}

void tst_MimeTypeMagicDialog::cancelRejects()
{
    MimeTypeMagicDialog dialog;
    dialog.findChild<QLineEdit *>("valueLineEdit")->setText("abc");
    dialog.show();
    // result() is Rejected for a dialog that was never closed as well, so the signal count is what
    // proves that Cancel did something.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(tst_MimeTypeMagicDialog)
#include "tst_mimetypemagicdialog.moc"
