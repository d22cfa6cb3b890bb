// The "About Veltranix" dialog: its fixed size, the version text of this build and the ways it
// closes.

#include <core/versiondialog.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QtTest>

using namespace Core::Internal;

// Every test slot builds its own VersionDialog on the stack and inspects the widgets found inside
// it, so no state passes between slots and their order does not matter. The two labels are looked
// up by object name, the button box by type. Slots that check real geometry or visibility show the
// window and wait until it is exposed; the others read a dialog that was never shown. closing()
// runs once for each row that closing_data() supplies.
class tst_VersionDialog : public QObject
{
    Q_OBJECT

private slots:
    void windowIsFixedWithoutHelpButton();
    void textDescribesThisBuild();
    void textIsSelectableAndLinksOpenOutside();
    void closing_data();
    void closing();
    void layout();
    void logoLoads();

private:
    // Gives null when no label of that name exists. The label belongs to the dialog, so the
    // pointer must not outlive it.
    static QLabel *description(QDialog &dialog)
    {
        return dialog.findChild<QLabel *>(QLatin1String("description"));
    }
};

void tst_VersionDialog::windowIsFixedWithoutHelpButton()
{
    // Declared before the dialog so that it is destroyed after it; in the other order the parent
    // would delete a child that lives on the stack.
    QWidget parent;
    VersionDialog dialog(&parent);
    QCOMPARE(dialog.parentWidget(), &parent);
    QCOMPARE(dialog.windowTitle(), QLatin1String("About Veltranix"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(!dialog.isModal());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // With equal minimum and maximum sizes Qt clamps the request, so asking for 200 by 100 more
    // must leave the size unchanged.
    const QSize size = dialog.size();
    dialog.resize(size + QSize(200, 100));
    QCOMPARE(dialog.size(), size);
}

void tst_VersionDialog::textDescribesThisBuild()
{
    VersionDialog dialog(nullptr);
    QLabel *label = description(dialog);
    QVERIFY(label);
    const QString text = label->text();

    // The empty %8 leaves a blank after the version.
    QVERIFY2(text.startsWith(QLatin1String("<h3>Veltranix 2.5.81 </h3>")), qPrintable(text));
    // The Qt version this build was compiled against and its word size.
    const QString qt = QLatin1String("Based on Qt " QT_VERSION_STR " (")
        + QString::number(QSysInfo::WordSize) + QLatin1String(" bit)<br/>");
    QVERIFY2(text.contains(qt), qPrintable(text));
    // The compiler's date and time formats; the empty %9 leaves an empty line after them.
    const QRegularExpression built(QLatin1String(
        "<br/><br/>Built on [A-Z][a-z]{2} [ 123][0-9] ([0-9]{4}) at [0-9]{2}:[0-9]{2}:[0-9]{2}"
        "<br /><br/><br/>"));
    // The compiler pads a one-digit day with a space, as in "Mar  7", which is why the day's first
    // character may be a blank. The group captures the year for the check below.
    const QRegularExpressionMatch match = built.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    // The notice names the build year and the maker; no placeholder is left unfilled.
    QVERIFY2(text.contains(match.captured(1)), qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression(QLatin1String("%[0-9]"))), qPrintable(text));
    QVERIFY(label->wordWrap());
}

void tst_VersionDialog::textIsSelectableAndLinksOpenOutside()
{
    VersionDialog dialog(nullptr);
    QLabel *label = description(dialog);
    // Compared for equality, so an additional flag, such as one that makes the text editable,
    // fails as well.
    QCOMPARE(label->textInteractionFlags(),
        Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QVERIFY(label->openExternalLinks());
}

void tst_VersionDialog::closing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Close button") << false;
    QTest::newRow("Escape") << true;
}

void tst_VersionDialog::closing()
{
    QFETCH(bool, byEscape);

    VersionDialog dialog(nullptr);
    // The spy must exist before the dialog closes, or the emission would be missed.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (byEscape) {
        // QDialog itself turns Escape into reject(), so this row does not involve the button box.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        auto box = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(box);
        QCOMPARE(box->orientation(), Qt::Horizontal);
        QCOMPARE(box->buttons().size(), 1);
        // Re-adding the standard Close button with the reject role keeps its text.
        QAbstractButton *close = box->buttons().first();
        QCOMPARE(close->text().remove(QLatin1Char('&')), QLatin1String("Close"));
        QCOMPARE(box->buttonRole(close), QDialogButtonBox::RejectRole);
        // click() delivers its signals before it returns, so the checks below need no waiting.
        close->click();
    }
    QVERIFY(!dialog.isVisible());
    // Rejected is 0, which is also the result of a dialog that never closed; the hidden window and
    // the single finished signal show that it did close.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
}

void tst_VersionDialog::layout()
{
    VersionDialog dialog(nullptr);
    auto grid = qobject_cast<QGridLayout *>(dialog.layout());
    QVERIFY(grid);
    // The widget must sit directly in this grid, because getItemPosition fills its outputs only
    // for a valid index.
    auto cellOf = [grid](QWidget *w) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
        return QList<int> { row, column, rowSpan, columnSpan };
    };
    QCOMPARE(
        cellOf(dialog.findChild<QLabel *>(QLatin1String("logo"))), (QList<int> { 0, 0, 1, 1 }));
    // The text covers rows 0 to 3 and columns 1 to 4; the button box then takes row 4 across all
    // five columns, 0 to 4.
    QCOMPARE(cellOf(description(dialog)), (QList<int> { 0, 1, 4, 4 }));
    QCOMPARE(cellOf(dialog.findChild<QDialogButtonBox *>()), (QList<int> { 4, 0, 1, 5 }));
}

void tst_VersionDialog::logoLoads()
{
    VersionDialog dialog(nullptr);
    QVERIFY(!dialog.windowIcon().isNull());
    // An icon made from a file name is not null even if the file cannot be read, so the sizes show
    // that an image was really found.
    QVERIFY(!dialog.windowIcon().availableSizes().isEmpty());
    auto logo = dialog.findChild<QLabel *>(QLatin1String("logo"));
    QVERIFY(logo);
    // A pixmap that failed to load has size 0 by 0 and would fail here.
    QCOMPARE(logo->pixmap(Qt::ReturnByValue).size(), QSize(128, 128));
}

QTEST_MAIN(tst_VersionDialog)

#include "tst_versiondialog.moc"
