/*
 * Checks the style that draws tool bars, status bars and other panels over a Fusion base. Small
 * widget trees put a widget in a given place, and the style's answers for it are compared with
 * fixed values or with a second, plain Fusion style. Drawing is checked in two ways: by grabbing
 * real windows and comparing single pixels with blended colours, and by a recording subclass that
 * lists the primitives asked for. The fade tests repaint one button by hand, as a fade starts from
 * the state noted at the paint before.
 */
#include <core/manhattanstyle.h>
#include <core/styleanimator.h>
#include <utils/fancymainwindow.h>
#include <utils/hostosinfo.h>
#include <utils/styledbar.h>
#include <utils/stylehelper.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using Utils::StyleHelper;

namespace {

// The places and markings a widget can have that the style may react to. The data tables name one
// of these, and makeSubject() builds the matching widgets anew for each row.
enum Subject {
    NullWidget,
    PlainWidget,
    ToolBarChild,
    StatusBarChild,
    PanelAncestor,
    PanelSelf,
    ToolBarInDialog,
    PanelInDialog,
    DisabledOnSelf,
    DisabledOnAncestor,
    TabBarAlone,
    TabBarInDialog,
    TabBarDisabled,
    FancyWindow,
    PlainMainWindow,
    PanelLineEdit,
    PlainLineEdit,
    MiniSplitterOutsidePanel,
    PlainSplitter,
    AlternateEmptyView,
    LightAncestor,
};

// A widget of the kind asked for inside the parents that make it one; the root owns all.
struct Fixture
{
    // Owns the tree through the usual parent links, so the fixture must outlive any use of the
    // subject.
    std::unique_ptr<QWidget> root;
    // Points into the tree or at the root itself, and is null for NullWidget. It is not deleted
    // separately.
    QWidget *subject = nullptr;
};

// Builds the tree for one kind without showing it. Where a flag matters it is set as a dynamic
// property, so the style has to look it up by name.
Fixture makeSubject(Subject kind)
{
    Fixture f;
    // Adding the child to the tool bar gives it the bar as its parent, which is what makes it a
    // panel child. It also notes the child as the subject.
    auto inToolBar = [&f](QWidget *window, QWidget *child) {
        auto toolBar = new QToolBar(window);
        toolBar->addWidget(child);
        f.subject = child;
    };
    switch (kind) {
    case NullWidget:
        break;
    case PlainWidget:
        f.root.reset(new QWidget);
        f.subject = new QToolButton(f.root.get());
        break;
    case ToolBarChild:
        f.root.reset(new QMainWindow);
        inToolBar(f.root.get(), new QToolButton);
        break;
    case StatusBarChild: {
        auto window = new QMainWindow;
        f.root.reset(window);
        f.subject = new QLabel(QLatin1String("status"));
        window->statusBar()->addWidget(f.subject);
        break;
    }
    case PanelAncestor: {
        f.root.reset(new QWidget);
        auto panel = new QWidget(f.root.get());
        panel->setProperty("panelwidget", true);
        // One plain widget lies between the panel and the button, so looking at the direct parent
        // alone would not find the flag.
        auto middle = new QWidget(panel);
        f.subject = new QToolButton(middle);
        break;
    }
    case PanelSelf:
        f.root.reset(new QWidget);
        f.subject = new QWidget(f.root.get());
        f.subject->setProperty("panelwidget", true);
        break;
    case ToolBarInDialog:
        f.root.reset(new QDialog);
        inToolBar(f.root.get(), new QToolButton);
        break;
    case PanelInDialog:
        f.root.reset(new QDialog);
        // Here the dialog itself carries the panel flag, which sets the two rules against each
        // other; the table expects the dialog to win.
        f.root->setProperty("panelwidget", true);
        f.subject = new QToolButton(f.root.get());
        break;
    case DisabledOnSelf:
        f.root.reset(new QMainWindow);
        inToolBar(f.root.get(), new QToolButton);
        f.subject->setProperty("_q_custom_style_disabled", true);
        break;
    case DisabledOnAncestor: {
        f.root.reset(new QMainWindow);
        auto box = new QWidget;
        box->setProperty("_q_custom_style_disabled", true);
        inToolBar(f.root.get(), box);
        // The box was noted as the subject a line above; the button inside it replaces it, so the
        // flag sits on an ancestor and not on the subject.
        f.subject = new QToolButton(box);
        break;
    }
    case TabBarAlone:
        f.root.reset(new QWidget);
        f.subject = new QTabBar(f.root.get());
        break;
    case TabBarInDialog:
        f.root.reset(new QDialog);
        f.subject = new QTabBar(f.root.get());
        break;
    case TabBarDisabled:
        f.root.reset(new QWidget);
        f.root->setProperty("_q_custom_style_disabled", true);
        f.subject = new QTabBar(f.root.get());
        break;
    case FancyWindow:
        f.root.reset(new Utils::FancyMainWindow);
        f.subject = f.root.get();
        break;
    case PlainMainWindow:
        f.root.reset(new QMainWindow);
        f.subject = f.root.get();
        break;
    case PanelLineEdit:
        f.root.reset(new QMainWindow);
        inToolBar(f.root.get(), new QLineEdit);
        break;
    case PlainLineEdit:
        f.root.reset(new QWidget);
        f.subject = new QLineEdit(f.root.get());
        break;
    case MiniSplitterOutsidePanel:
        // The splitter has no panel above it, so a special answer can come from the "minisplitter"
        // property alone.
        f.root.reset(new QWidget);
        f.subject = new QSplitter(f.root.get());
        f.subject->setProperty("minisplitter", true);
        break;
    case PlainSplitter:
        f.root.reset(new QWidget);
        f.subject = new QSplitter(f.root.get());
        break;
    case AlternateEmptyView:
        f.root.reset(new QWidget);
        f.subject = new QWidget(f.root.get());
        f.subject->setProperty("AlternateEmpty", true);
        break;
    case LightAncestor: {
        f.root.reset(new QMainWindow);
        auto bar = new Utils::StyledBar(f.root.get());
        bar->setLightColored(true);
        f.subject = new QToolButton(bar);
        break;
    }
    }
    return f;
}

// Blends a translucent colour over an opaque one, channel by channel. White with alpha 37 over a
// channel of 100 gives 100 * 0.855 + 255 * 0.145, which rounds to 122.
QColor over(const QColor &below, const QColor &above)
{
    const double a = above.alphaF();
    return QColor(qRound(above.red() * a + below.red() * (1 - a)),
        qRound(above.green() * a + below.green() * (1 - a)),
        qRound(above.blue() * a + below.blue() * (1 - a)));
}

// Compares red, green and blue and leaves alpha out. The default tolerance of 2 takes up rounding
// when several layers are blended by the painter but in one step by over().
bool near(const QColor &actual, const QColor &expected, int tolerance = 2)
{
    return qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QString describe(const QColor &actual, const QColor &expected)
{
    return QString::fromLatin1("got %1, expected %2")
        .arg(actual.name(QColor::HexArgb), expected.name(QColor::HexArgb));
}

// The panel gradient as the style computes it for a horizontal bar: over the whole window.
QImage expectedHorizontalGradient(const QWidget *bar, bool light)
{
    QImage image(bar->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The window's rectangle seen from the bar. A bar at (0, 30) in a window of 400 by 200 gives
    // (0, -30, 400, 200), so the bar shows its own slice of a gradient that spans the window.
    const QRect span(-bar->mapTo(bar->window(), QPoint(0, 0)), bar->window()->size());
    StyleHelper::horizontalGradient(&p, span, bar->rect(), light);
    return image;
}

// Records what the style is asked to draw, then draws it.
class RecordingStyle : public ManhattanStyle
{
public:
    RecordingStyle()
        : ManhattanStyle(QLatin1String("Fusion"))
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override
    {
        // The state is kept along with the element, because the combo box test needs to know which
        // flags reached the arrow and the panel.
        drawn.append(qMakePair(element, option->state));
        ManhattanStyle::drawPrimitive(element, option, painter, widget);
    }

    // Filled in the order of drawing. It has to be mutable because the style's drawing functions
    // are const.
    mutable QList<QPair<PrimitiveElement, State>> drawn;
};

// A main window with one tool bar button, the panel widget whose fades are watched.
// Draws the control once into an image the size of the option's rectangle, for styles that
// record what they are asked to draw.
void paintOnce(QStyle &style, QStyle::ComplexControl control, const QStyleOptionComplex &option,
    const QWidget *widget)
{
    // The image begins at (0, 0), so the option's rectangle has to begin there too, or part of the
    // control would fall outside.
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    style.drawComplexControl(control, &option, &painter, widget);
}

struct ToolBarButton
{
    // Shows the window but does not wait for it, so a test waits for the exposure before its first
    // grab; otherwise the first paint could come at an unknown moment.
    ToolBarButton()
    {
        QToolBar *toolBar = window.addToolBar(QLatin1String("bar"));
        action = toolBar->addAction(QLatin1String("Run"));
        button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        window.resize(400, 200);
        window.show();
    }

    // Owns the tool bar and with it the action and the button, so the two pointers below are valid
    // as long as this struct lives.
    QMainWindow window;
    QAction *action = nullptr;
    QToolButton *button = nullptr;
};

} // namespace

// A widget whose class declares the flags the style reads, instead of having them set as
// dynamic properties.
class DeclaredFlagsWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool panelwidget READ isOn)
    Q_PROPERTY(bool lightColored READ isOn)

public:
    // Serves both declared properties, so one switch turns the panel flag and the light colour on
    // or off together. There is no setter, so tests change the field.
    bool isOn() const { return on; }
    bool on = false;
};

// Lets the enumeration be used as a column type in the test tables.
Q_DECLARE_METATYPE(Subject)

class tst_ManhattanStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void panelWidget_data();
    void panelWidget();
    void lightColored_data();
    void lightColored();
    void flagsFollowTheirProperties();
    void pixelMetric_data();
    void pixelMetric();
    void styleHint_data();
    void styleHint();
    void sizeFromContents();
    void polishAndUnpolish();
    void standardPixmapsAndIcons();
    void panelTextPalette();

    void panelBackground_data();
    void panelBackground();
    void statusBarBackground();
    void toolButtonPanel_data();
    void toolButtonPanel();
    void lineEditPanel();
    void dialogsKeepTheBaseLook();
    void toolButtonMenuArrow_data();
    void toolButtonMenuArrow();
    void emptyComboBoxLooksDisabled_data();
    void emptyComboBoxLooksDisabled();
    void comboBoxArrows_data();
    void comboBoxArrows();
    void panelTexts();
    void toolBarMarginsFollowItsPlace_data();
    void toolBarMarginsFollowItsPlace();

    void hoverStartsFades();
    void fadeContinuesFromTheFrameOnScreen();
    void resizeCancelsFade();

private:
    void compareWithBase(const std::function<int(QStyle *, const QWidget *)> &ask);

    // Belongs to the application once it is set there, so the test does not delete it.
    ManhattanStyle *m_style = nullptr;
    // A Fusion style of its own that gives the reference answers. It is not wrapped by the style
    // under test, and cleanupTestCase() deletes it.
    QStyle *m_base = nullptr;
};

void tst_ManhattanStyle::initTestCase()
{
    m_style = new ManhattanStyle(QLatin1String("Fusion"));
    QApplication::setStyle(m_style);
    QCOMPARE(QApplication::style(), m_style);
    // Style names may differ in case between the key and the object name, so the comparison
    // ignores it.
    QVERIFY(m_style->baseStyle()->objectName().compare("fusion", Qt::CaseInsensitive) == 0);
    m_base = QStyleFactory::create(QLatin1String("Fusion"));
    QVERIFY(m_base);
}

void tst_ManhattanStyle::cleanupTestCase()
{
    delete m_base;
}

void tst_ManhattanStyle::panelWidget_data()
{
    QTest::addColumn<Subject>("subject");
    QTest::addColumn<bool>("expected");

    QTest::newRow("null") << NullWidget << false;
    QTest::newRow("plain widget") << PlainWidget << false;
    QTest::newRow("inside a tool bar") << ToolBarChild << true;
    QTest::newRow("inside a status bar") << StatusBarChild << true;
    QTest::newRow("below a panelwidget") << PanelAncestor << true;
    QTest::newRow("panelwidget itself") << PanelSelf << true;
    // A dialog outweighs the tool bar in it: controls in dialogs keep the base look.
    QTest::newRow("tool bar inside a dialog") << ToolBarInDialog << false;
    QTest::newRow("panelwidget dialog") << PanelInDialog << false;
    QTest::newRow("style disabled on itself") << DisabledOnSelf << false;
    QTest::newRow("style disabled on an ancestor") << DisabledOnAncestor << false;
    // Tab bars count as panels without any panel above them. The next two rows show that a dialog
    // or the disabling flag still overrules that.
    QTest::newRow("tab bar anywhere") << TabBarAlone << true;
    QTest::newRow("tab bar in a dialog") << TabBarInDialog << false;
    QTest::newRow("tab bar with the style disabled") << TabBarDisabled << false;
    // The window class alone makes this one a panel; the plain main window in the next row has no
    // such effect.
    QTest::newRow("fancy main window") << FancyWindow << true;
    QTest::newRow("plain main window") << PlainMainWindow << false;
}

// Asks the static function directly with a tree that was never shown, so the answer rests on
// parents, classes and properties alone.
void tst_ManhattanStyle::panelWidget()
{
    QFETCH(Subject, subject);
    QFETCH(bool, expected);
    const Fixture f = makeSubject(subject);
    QCOMPARE(ManhattanStyle::panelWidget(f.subject), expected);
}

void tst_ManhattanStyle::lightColored_data()
{
    QTest::addColumn<Subject>("subject");
    QTest::addColumn<bool>("expected");
    QTest::newRow("null") << NullWidget << false;
    // Being on a panel is not enough to be light-coloured; the bar has to carry the flag.
    QTest::newRow("plain") << ToolBarChild << false;
    QTest::newRow("on a light bar") << LightAncestor << true;
}

void tst_ManhattanStyle::lightColored()
{
    QFETCH(Subject, subject);
    QFETCH(bool, expected);
    const Fixture f = makeSubject(subject);
    QCOMPARE(ManhattanStyle::lightColored(f.subject), expected);

    // Whatever the ancestors say, a dialog is never light-coloured.
    QDialog dialog;
    // The flag is on the dialog, the label's direct parent, so a plain walk up the parents would
    // find it.
    dialog.setProperty("lightColored", true);
    QLabel label(&dialog);
    QVERIFY(!ManhattanStyle::lightColored(&label));
}

// The style reads the flags afresh on every call, from dynamic properties and from properties
// a class declares alike, whatever it was asked about other classes before.
void tst_ManhattanStyle::flagsFollowTheirProperties()
{
    // One widget goes through on, off and removed, with a question after each step. An answer
    // remembered for the widget or its class would be wrong at the next step.
    QWidget plain;
    QVERIFY(!ManhattanStyle::panelWidget(&plain));
    QVERIFY(!ManhattanStyle::lightColored(&plain));
    plain.setProperty("panelwidget", true);
    plain.setProperty("lightColored", true);
    QVERIFY(ManhattanStyle::panelWidget(&plain));
    QVERIFY(ManhattanStyle::lightColored(&plain));
    plain.setProperty("lightColored", false);
    QVERIFY(!ManhattanStyle::lightColored(&plain));
    plain.setProperty("panelwidget", QVariant()); // removes it
    QVERIFY(!ManhattanStyle::panelWidget(&plain));

    // A second class with the same property names, this time declared. The plain widget before it
    // had them as dynamic properties, so whatever was learned there must not be applied here.
    DeclaredFlagsWidget declared;
    QVERIFY(!ManhattanStyle::panelWidget(&declared));
    QVERIFY(!ManhattanStyle::lightColored(&declared));
    declared.on = true;
    QVERIFY(ManhattanStyle::panelWidget(&declared));
    QVERIFY(ManhattanStyle::lightColored(&declared));
    // A plain child of the flagged widget has no flags of its own and has to take both answers
    // from its parent.
    QWidget child(&declared);
    QVERIFY(ManhattanStyle::panelWidget(&child));
    QVERIFY(ManhattanStyle::lightColored(&child));
    // Switching the parent off must reach the child at the next call, without any notification.
    declared.on = false;
    QVERIFY(!ManhattanStyle::panelWidget(&child));

    // The style can be switched off on any object, dynamically.
    declared.on = true;
    // The class does not declare this name, so setting it creates a dynamic property beside the
    // declared ones, and it has to win over the panel flag.
    declared.setProperty("_q_custom_style_disabled", true);
    QVERIFY(!ManhattanStyle::panelWidget(&child));
    QVERIFY(!ManhattanStyle::styleEnabled(&child));
}

void tst_ManhattanStyle::pixelMetric_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<Subject>("subject");
    QTest::addColumn<int>("expected"); // -1: what the base style says

    // Marks rows where the style must not interfere. The number can serve as a marker because no
    // row expects a real metric of -1.
    const int base = -1;
    QTest::newRow("button shift x, panel")
        << int(QStyle::PM_ButtonShiftHorizontal) << ToolBarChild << 0;
    QTest::newRow("button shift y, panel")
        << int(QStyle::PM_ButtonShiftVertical) << ToolBarChild << 0;
    QTest::newRow("button shift x, plain")
        << int(QStyle::PM_ButtonShiftHorizontal) << PlainWidget << base;
    QTest::newRow("item spacing, panel") << int(QStyle::PM_ToolBarItemSpacing) << ToolBarChild << 0;
    QTest::newRow("item margin, panel") << int(QStyle::PM_ToolBarItemMargin) << ToolBarChild << 0;
    QTest::newRow("item spacing, plain")
        << int(QStyle::PM_ToolBarItemSpacing) << PlainWidget << base;
    // The thin frame needs both a panel and a line edit; the two rows that follow take away one
    // condition each and expect the base style's value.
    QTest::newRow("frame width, panel line edit")
        << int(QStyle::PM_DefaultFrameWidth) << PanelLineEdit << 1;
    QTest::newRow("frame width, plain line edit")
        << int(QStyle::PM_DefaultFrameWidth) << PlainLineEdit << base;
    QTest::newRow("frame width, panel button")
        << int(QStyle::PM_DefaultFrameWidth) << ToolBarChild << base;
    // The dock metrics are 1 even without a widget, so these rows show that the answer does not
    // hang on a panel.
    QTest::newRow("dock separator, no widget")
        << int(QStyle::PM_DockWidgetSeparatorExtent) << NullWidget << 1;
    QTest::newRow("dock separator, plain")
        << int(QStyle::PM_DockWidgetSeparatorExtent) << PlainWidget << 1;
    QTest::newRow("dock handle, no widget")
        << int(QStyle::PM_DockWidgetHandleExtent) << NullWidget << 1;
    // The property alone makes the splitter one pixel wide, as this one is outside any panel.
    QTest::newRow("splitter width, mini splitter")
        << int(QStyle::PM_SplitterWidth) << MiniSplitterOutsidePanel << 1;
    QTest::newRow("splitter width, plain splitter")
        << int(QStyle::PM_SplitterWidth) << PlainSplitter << base;
    // The same widget inside a dialog falls back to the base value in the next row.
    QTest::newRow("tool bar frame, panel")
        << int(QStyle::PM_ToolBarFrameWidth) << ToolBarChild << 1;
    QTest::newRow("tool bar frame, in dialog")
        << int(QStyle::PM_ToolBarFrameWidth) << ToolBarInDialog << base;
    QTest::newRow("tool bar icons, panel") << int(QStyle::PM_ToolBarIconSize) << ToolBarChild << 16;
    QTest::newRow("tool bar icons, plain")
        << int(QStyle::PM_ToolBarIconSize) << PlainWidget << base;
    QTest::newRow("other metric, panel") << int(QStyle::PM_ScrollBarExtent) << ToolBarChild << base;
}

// Compares the style's answer for the row's subject with the row's "expected" column, where -1
// stands for what the base style answers.
void tst_ManhattanStyle::compareWithBase(const std::function<int(QStyle *, const QWidget *)> &ask)
{
    // Reads the current row, so a data function used with this helper has to have columns named
    // "subject" and "expected".
    QFETCH(Subject, subject);
    QFETCH(int, expected);
    const Fixture f = makeSubject(subject);
    // The base style is asked about the very same widget, so differences in font or size cannot
    // come between the two answers.
    if (expected == -1)
        expected = ask(m_base, f.subject);
    QCOMPARE(ask(m_style, f.subject), expected);
}

void tst_ManhattanStyle::pixelMetric()
{
    QFETCH(int, metric);
    // The table holds the metric as a plain int, which needs no type registration, and it is
    // turned back here.
    const auto pm = QStyle::PixelMetric(metric);
    compareWithBase(
        [pm](QStyle *style, const QWidget *w) { return style->pixelMetric(pm, nullptr, w); });
}

void tst_ManhattanStyle::styleHint_data()
{
    QTest::addColumn<int>("hint");
    QTest::addColumn<Subject>("subject");
    QTest::addColumn<int>("expected"); // -1: what the base style says

    QTest::newRow("etch, panel") << int(QStyle::SH_EtchDisabledText) << ToolBarChild << 0;
    QTest::newRow("etch, plain") << int(QStyle::SH_EtchDisabledText) << PlainWidget << -1;
    // These three rows expect 1 on a panel, off a panel and with no widget at all, so the style
    // must answer before it looks at the widget.
    QTest::newRow("arrow keys, plain")
        << int(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren) << PlainWidget << 1;
    QTest::newRow("arrow keys, panel")
        << int(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren) << ToolBarChild << 1;
    QTest::newRow("arrow keys, no widget")
        << int(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren) << NullWidget << 1;
    // Needs the "AlternateEmpty" property on the view itself. Without it, or without a widget, the
    // base style decides.
    QTest::newRow("alternate empty, marked")
        << int(QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea) << AlternateEmptyView
        << 1;
    QTest::newRow("alternate empty, unmarked")
        << int(QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea) << PlainWidget << -1;
    QTest::newRow("alternate empty, no widget")
        << int(QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea) << NullWidget << -1;
}

void tst_ManhattanStyle::styleHint()
{
    QFETCH(int, hint);
    const auto sh = QStyle::StyleHint(hint);
    compareWithBase(
        [sh](QStyle *style, const QWidget *w) { return style->styleHint(sh, nullptr, w); });
}

void tst_ManhattanStyle::sizeFromContents()
{
    QMainWindow window;
    auto toolBar = window.addToolBar(QLatin1String("bar"));
    auto panelCombo = new QComboBox;
    panelCombo->addItem(QLatin1String("Release"));
    toolBar->addWidget(panelCombo);
    QComboBox plainCombo;
    plainCombo.addItem(QLatin1String("Release"));

    // One option is used for both combo boxes. The widget passed along is then the single
    // difference, and the extra 14 pixels of width can only come from its place on the panel.
    QStyleOptionComboBox option;
    option.initFrom(panelCombo);
    const QSize contents(60, 16);
    QCOMPARE(m_style->sizeFromContents(QStyle::CT_ComboBox, &option, contents, panelCombo),
        m_base->sizeFromContents(QStyle::CT_ComboBox, &option, contents, panelCombo)
            + QSize(14, 0));
    QCOMPARE(m_style->sizeFromContents(QStyle::CT_ComboBox, &option, contents, &plainCombo),
        m_base->sizeFromContents(QStyle::CT_ComboBox, &option, contents, &plainCombo));

    const Fixture mini = makeSubject(MiniSplitterOutsidePanel);
    const Fixture plain = makeSubject(PlainSplitter);
    QStyleOption splitterOption;
    // The mini splitter ignores the contents of 5 by 5 and answers 1 by 1, matching its width of 1
    // in the metrics.
    QCOMPARE(
        m_style->sizeFromContents(QStyle::CT_Splitter, &splitterOption, QSize(5, 5), mini.subject),
        QSize(1, 1));
    QCOMPARE(
        m_style->sizeFromContents(QStyle::CT_Splitter, &splitterOption, QSize(5, 5), plain.subject),
        m_base->sizeFromContents(QStyle::CT_Splitter, &splitterOption, QSize(5, 5), plain.subject));

    // The combo box on the panel ends up capped at the panel height once polished.
    panelCombo->ensurePolished();
    // The window is never shown in this test, so polishing had to be forced before the height cap
    // could be read.
    QCOMPARE(panelCombo->maximumHeight(), 22);
}

// Covers what the style changes on widgets when it takes them over, and what it gives back.
// Widgets are polished when they are first shown, so no value may be read before the window is up.
void tst_ManhattanStyle::polishAndUnpolish()
{
    QMainWindow window;
    auto toolBar = window.addToolBar(QLatin1String("bar"));
    auto button = new QToolButton;
    auto lineEdit = new QLineEdit;
    auto combo = new QComboBox;
    auto label = new QLabel(QLatin1String("text"));
    toolBar->addWidget(button);
    toolBar->addWidget(lineEdit);
    toolBar->addWidget(combo);
    toolBar->addWidget(label);
    auto bar = new Utils::StyledBar;
    auto central = new QWidget;
    auto layout = new QVBoxLayout(central);
    layout->addWidget(bar);
    // Declared after the window, so it is destroyed first and takes itself out of its parent. In
    // the other order the window would try to delete an object on the stack.
    QToolButton plainButton;
    layout->addWidget(&plainButton);
    window.setCentralWidget(central);
    QStatusBar *statusBar = window.statusBar();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(button->maximumHeight(), 22);
    // The panel look depends on hover: without this attribute a widget is not repainted when the
    // mouse enters or leaves.
    QVERIFY(button->testAttribute(Qt::WA_Hover));
    QVERIFY(button->testAttribute(Qt::WA_LayoutUsesWidgetRect));
    QCOMPARE(lineEdit->maximumHeight(), 22);
    QVERIFY(lineEdit->testAttribute(Qt::WA_Hover));
    QCOMPARE(combo->maximumHeight(), 22);
    QVERIFY(combo->testAttribute(Qt::WA_Hover));
    // Labels have no drawing of their own in the style, so they get the panel's text colour
    // through their palette.
    QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText),
        StyleHelper::panelTextColor());
    // The bar is held at 24 pixels, checked for both its height and its minimum, so the layout may
    // not squeeze it.
    QCOMPARE(bar->height(), 24);
    QCOMPARE(bar->minimumHeight(), 24);
    QCOMPARE(statusBar->height(), 26);

    // Outside panels nothing changes.
    QCOMPARE(plainButton.maximumHeight(), QWIDGETSIZE_MAX);
    // The plain button is in the same window but below no panel, so neither the cap nor the layout
    // attribute may reach it.
    QVERIFY(!plainButton.testAttribute(Qt::WA_LayoutUsesWidgetRect));

    // Called by hand, as a change of style would do. The attributes are taken back, while the
    // height cap remains.
    m_style->unpolish(combo);
    QVERIFY(!combo->testAttribute(Qt::WA_Hover));
    QVERIFY(!combo->testAttribute(Qt::WA_LayoutUsesWidgetRect));
    QCOMPARE(combo->maximumHeight(), 22); // sizes stay
    m_style->unpolish(button);
    QVERIFY(!button->testAttribute(Qt::WA_LayoutUsesWidgetRect));
}

void tst_ManhattanStyle::standardPixmapsAndIcons()
{
    const QImage close = QPixmap(QLatin1String(":/core/images/closebutton.png")).toImage();
    const QImage extension = QPixmap(QLatin1String(":/core/images/extension.png")).toImage();
    QVERIFY(!close.isNull());
    QVERIFY(!extension.isNull());
    // The line edit test draws at exactly this size so that the frame image is not scaled. Another
    // image size would break its pixel comparison.
    QCOMPARE(QImage(QLatin1String(":/core/images/inputfield.png")).size(), QSize(113, 20));
    QCOMPARE(QImage(QLatin1String(":/core/images/inputfield_disabled.png")).size(), QSize(113, 20));

    const Fixture panel = makeSubject(ToolBarChild);
    const Fixture plain = makeSubject(PlainWidget);
    // Images in different formats do not compare equal even with the same pixels, so everything is
    // brought to one format first.
    auto image = [this](QStyle::StandardPixmap sp, const QWidget *w) {
        return m_style->standardPixmap(sp, nullptr, w)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    const QImage closeArgb = close.convertToFormat(QImage::Format_ARGB32);
    const QImage extensionArgb = extension.convertToFormat(QImage::Format_ARGB32);
    // Without a widget the style gives its own image, as on a panel. Only a widget known to be off
    // the panels gets the base style's picture.
    QCOMPARE(image(QStyle::SP_TitleBarCloseButton, nullptr), closeArgb);
    QCOMPARE(image(QStyle::SP_TitleBarCloseButton, panel.subject), closeArgb);
    QVERIFY(image(QStyle::SP_TitleBarCloseButton, plain.subject) != closeArgb);
    QCOMPARE(image(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr), extensionArgb);
    QCOMPARE(image(QStyle::SP_ToolBarHorizontalExtensionButton, panel.subject), extensionArgb);
    QVERIFY(image(QStyle::SP_ToolBarHorizontalExtensionButton, plain.subject) != extensionArgb);

    const QIcon closeIcon = m_style->standardIcon(QStyle::SP_TitleBarCloseButton);
    // Asking for the image's own size avoids scaling, which would alter pixels and spoil the exact
    // comparison.
    QCOMPARE(
        closeIcon.pixmap(close.size()).toImage().convertToFormat(QImage::Format_ARGB32), closeArgb);
    const QIcon panelExtension = m_style->standardIcon(
        QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, panel.subject);
    QCOMPARE(
        panelExtension.pixmap(extension.size()).toImage().convertToFormat(QImage::Format_ARGB32),
        extensionArgb);
    // Other icons come from the base style.
    QVERIFY(!m_style->standardIcon(QStyle::SP_DialogOkButton).isNull());
}

void tst_ManhattanStyle::panelTextPalette()
{
    QPalette source;
    // A colour that has nothing to do with text, set so that the last check can show it passes
    // through unchanged.
    source.setColor(QPalette::Base, Qt::yellow);
    for (bool light : { false, true }) {
        const QPalette p = ManhattanStyle::panelTextPalette(source, light);
        const QColor text = StyleHelper::panelTextColor(light);
        for (auto group : { QPalette::Active, QPalette::Inactive }) {
            QCOMPARE(p.color(group, QPalette::WindowText), text);
            QCOMPARE(p.color(group, QPalette::ButtonText), text);
        }
        QColor disabled = text;
        // Disabled text is the same colour at alpha 100 of 255, so it fades into whatever gradient
        // lies behind it.
        disabled.setAlpha(100);
        QCOMPARE(p.color(QPalette::Disabled, QPalette::WindowText), disabled);
        QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText), disabled);
        QCOMPARE(p.color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));
    }
}

void tst_ManhattanStyle::panelBackground_data()
{
    QTest::addColumn<bool>("styledBar");
    QTest::addColumn<bool>("topBorder");
    QTest::addColumn<bool>("light");
    QTest::newRow("tool bar") << false << false << false;
    QTest::newRow("styled bar") << true << false << false;
    QTest::newRow("styled bar, border on top") << true << true << false;
    QTest::newRow("light styled bar") << true << false << true;
}

// A horizontal panel shows the window-wide gradient, a border line at the bottom (or the top)
// and a lighter line next to it.
void tst_ManhattanStyle::panelBackground()
{
    QFETCH(bool, styledBar);
    QFETCH(bool, topBorder);
    QFETCH(bool, light);

    QMainWindow window;
    QWidget *bar = nullptr;
    if (styledBar) {
        auto central = new QWidget;
        auto layout = new QVBoxLayout(central);
        // Moves the bar 30 pixels down from the top of the window. A gradient computed from the
        // bar alone would then differ from one computed over the window.
        layout->setContentsMargins(0, 30, 0, 0);
        auto styled = new Utils::StyledBar;
        styled->setLightColored(light);
        styled->setProperty("topBorder", topBorder);
        layout->addWidget(styled);
        layout->addStretch();
        window.setCentralWidget(central);
        bar = styled;
    } else {
        auto toolBar = window.addToolBar(QLatin1String("bar"));
        toolBar->addAction(QLatin1String("A"));
        bar = toolBar;
    }
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage shot = bar->grab().toImage();
    const QImage gradient = expectedHorizontalGradient(bar, light);
    // Near the right end the bar is free of controls, so the column shows nothing but background.
    // In a bar 400 pixels wide this is column 380.
    const int x = bar->width() - 20;
    const int mid = bar->height() / 2;
    const int bottom = bar->height() - 1;
    // A failure inside the lambda ends just that call, so the other rows are still checked and one
    // run reports each wrong row.
    auto check = [&](int y, const QColor &expected) {
        const QColor actual = shot.pixelColor(x, y);
        QVERIFY2(near(actual, expected),
            qPrintable(QString("row %1: ").arg(y) + describe(actual, expected)));
    };

    check(mid, gradient.pixelColor(x, mid));
    const QColor border = light ? QColor(0x888888) : StyleHelper::borderColor();
    // The highlight is white, at alpha 40 on dark bars and 180 on light ones, and it is blended
    // over the gradient of its own row.
    const QColor lighter(255, 255, 255, light ? 180 : 40);
    if (topBorder) {
        // With the border on top the lines move together: border in row 0, highlight in row 1, and
        // plain gradient down to the last row.
        check(0, border);
        check(1, over(gradient.pixelColor(x, 1), lighter));
        check(bottom, gradient.pixelColor(x, bottom));
    } else {
        // In the usual case the border takes the last row and the highlight sits at the far side,
        // in row 0.
        check(bottom, border);
        check(0, over(gradient.pixelColor(x, 0), lighter));
    }
}

void tst_ManhattanStyle::statusBarBackground()
{
    QMainWindow window;
    QStatusBar *statusBar = window.statusBar();
    // The grip sits in the lower right corner, where one of the checked pixels lies.
    statusBar->setSizeGripEnabled(false);
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage shot = statusBar->grab().toImage();
    const QRect r = statusBar->rect();
    auto check = [&](const QPoint &pos, const QColor &expected, int tolerance) {
        const QColor actual = shot.pixelColor(pos);
        QVERIFY2(near(actual, expected, tolerance),
            qPrintable(
                QString("(%1,%2): ").arg(pos.x()).arg(pos.y()) + describe(actual, expected)));
    };
    // The two ends of the gradient are derived from the current base colour through the helper, so
    // the test holds for other base colours as well.
    const QColor start = StyleHelper::shadowColor().darker(164);
    const QColor end = StyleHelper::baseColor().darker(130);
    // The gradient runs from the top-left corner to the middle of the bottom edge.
    check(r.topLeft(), StyleHelper::borderColor().darker(110), 0);
    check(QPoint(r.right(), r.top()), StyleHelper::borderColor().darker(110), 0);
    // The right corner lies beyond the end point of the gradient, so it shows the plain end colour
    // and a tolerance of 1 is enough.
    check(QPoint(r.right(), r.bottom()), end, 1);
    // The row below the border is lightened with white at alpha 60, and the row after it shows the
    // bare start colour. The tolerances are wider because the gradient has begun to change by
    // then.
    check(QPoint(r.left(), r.top() + 1), over(start, QColor(255, 255, 255, 60)), 3);
    check(QPoint(r.left() + 1, r.top() + 2), start, 4);
}

void tst_ManhattanStyle::toolButtonPanel_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("fill"); // drawn over the panel gradient
    // Pressed and checked share the dark fill, and the rows under the mouse show that it replaces
    // the light hover fill and is not mixed with it.
    const QColor dark(0, 0, 0, 40);
    const QColor light(255, 255, 255, 37);
    // Fully transparent, so over() gives back the gradient: these rows expect no fill at all.
    const QColor none(0, 0, 0, 0);
    QTest::newRow("pressed") << true << false << false << true << dark;
    QTest::newRow("checked") << false << true << false << true << dark;
    QTest::newRow("pressed under the mouse") << true << false << true << true << dark;
    QTest::newRow("checked under the mouse") << false << true << true << true << dark;
    QTest::newRow("hovered") << false << false << true << true << light;
    QTest::newRow("hovered but disabled") << false << false << true << false << none;
    QTest::newRow("plain") << false << false << false << true << none;
}

void tst_ManhattanStyle::toolButtonPanel()
{
    QFETCH(bool, pressed);
    QFETCH(bool, checked);
    QFETCH(bool, hovered);
    QFETCH(bool, enabled);
    QFETCH(QColor, fill);

    QMainWindow window;
    auto toolBar = window.addToolBar(QLatin1String("bar"));
    QAction *action = toolBar->addAction(QLatin1String("Run"));
    // Comes before setChecked(), which has no effect on an action that cannot be checked.
    action->setCheckable(checked);
    action->setChecked(checked);
    action->setEnabled(enabled);
    auto button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
    QVERIFY(button);
    // Under the mouse from the first paint on, so that no fade gets in the way.
    button->setAttribute(Qt::WA_UnderMouse, hovered);
    button->setDown(pressed);
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage shot = toolBar->grab().toImage();
    const QImage gradient = expectedHorizontalGradient(toolBar, false);
    const QRect b = button->geometry();
    // Two pixels in from the left and at half height lies past the edge line but before the text,
    // so the fill can be read there without other drawing on top.
    const QPoint inside(b.left() + 2, b.center().y());
    const QColor actual = shot.pixelColor(inside);
    const QColor expected = over(gradient.pixelColor(inside), fill);
    QVERIFY2(near(actual, expected), qPrintable(describe(actual, expected)));

    if (pressed || checked) {
        // The edges carry a slightly darker line.
        const QPoint edge(b.left(), b.center().y());
        // The edge line is black at alpha 30 on top of the fill. A gradient channel of 200 goes to
        // 169 with the dark fill and then to 149.
        const QColor edgeExpected
            = over(over(gradient.pixelColor(edge), fill), QColor(0, 0, 0, 30));
        QVERIFY2(near(shot.pixelColor(edge), edgeExpected),
            qPrintable(describe(shot.pixelColor(edge), edgeExpected)));
    }
    // Since no state changed between paints, there must be no fade. A running one would also have
    // made the colours above depend on time.
    QVERIFY(!m_style->animator()->animationFor(button));
}

// The frame image (enabled or disabled) surrounds the base colour; focus draws a stronger
// inner line than hover.
void tst_ManhattanStyle::lineEditPanel()
{
    const Fixture f = makeSubject(PanelLineEdit);
    // Equals the size of the frame images, so they are drawn pixel for pixel and can be compared
    // with the files.
    const QSize size(113, 20);
    // Draws the primitive alone with a chosen state and no real focus or mouse, so one widget
    // serves for all four pictures.
    auto render = [&](QStyle::State state) {
        QStyleOption option;
        option.rect = QRect(QPoint(0, 0), size);
        option.state = state;
        option.palette.setColor(QPalette::Base, Qt::white);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        m_style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, f.subject);
        return image;
    };
    const QImage enabledFrame = QImage(QLatin1String(":/core/images/inputfield.png"))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage disabledFrame = QImage(QLatin1String(":/core/images/inputfield_disabled.png"))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);

    const QImage plain = render(QStyle::State_Enabled);
    const QImage disabled = render(QStyle::State_None);
    const QImage hovered = render(QStyle::State_Enabled | QStyle::State_MouseOver);
    const QImage focused = render(QStyle::State_Enabled | QStyle::State_HasFocus);

    // The outermost column shows only the frame image; the middle shows the base colour.
    QCOMPARE(plain.pixel(0, 10), enabledFrame.pixel(0, 10));
    QCOMPARE(disabled.pixel(0, 10), disabledFrame.pixel(0, 10));
    // The centre lies well inside the frame, so the white set as the base colour in the palette
    // must come through unmixed.
    QCOMPARE(plain.pixelColor(56, 10), QColor(Qt::white));

    // Sums the grey differences from the plain picture over the whole image. One number is enough
    // to rank hover and focus without fixing where the lines run.
    auto difference = [&](const QImage &image) {
        int d = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                d += qAbs(qGray(image.pixel(x, y)) - qGray(plain.pixel(x, y)));
        }
        return d;
    };
    QVERIFY(difference(hovered) > 0);
    // Focus has to stand out more than hover, or the user could not tell which field takes the
    // typing.
    QVERIFY(difference(focused) > difference(hovered));
}

// Inside a dialog even tool bars look exactly as the base style draws them.
void tst_ManhattanStyle::dialogsKeepTheBaseLook()
{
    // Makes the same dialog for either style. A null style leaves the application's style, the one
    // under test, in charge; the caller owns the result.
    auto makeDialog = [](QStyle *style) {
        auto dialog = new QDialog;
        auto layout = new QVBoxLayout(dialog);
        // Made inside the dialog: a tool bar lays itself out with the metrics it gets while
        // it has no parent yet.
        auto toolBar = new QToolBar(dialog);
        toolBar->addAction(QLatin1String("Run"));
        auto combo = new QComboBox;
        combo->addItem(QLatin1String("Debug"));
        toolBar->addWidget(combo);
        auto lineEdit = new QLineEdit(QLatin1String("filter"));
        toolBar->addWidget(lineEdit);
        layout->addWidget(toolBar);
        if (style) {
            // A style set on a widget does not reach its children, so it is set on each of them in
            // turn. Otherwise the reference dialog would mix both styles.
            dialog->setStyle(style);
            for (QWidget *w : dialog->findChildren<QWidget *>())
                w->setStyle(style);
        }
        dialog->resize(300, 80);
        return dialog;
    };
    std::unique_ptr<QDialog> styled(makeDialog(nullptr));
    std::unique_ptr<QDialog> plain(makeDialog(m_base));
    styled->show();
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(styled.get()));
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    const QImage a = styled->grab().toImage();
    const QImage b = plain->grab().toImage();
    // The comparison is exact, so a single pixel drawn by the panel code inside a dialog fails.
    QCOMPARE(a, b);
}

void tst_ManhattanStyle::toolButtonMenuArrow_data()
{
    QTest::addColumn<bool>("hasMenu");
    QTest::addColumn<bool>("menuButton"); // a separate menu part beside the button
    QTest::addColumn<bool>("noArrow");
    QTest::addColumn<bool>("arrowDrawn");
    QTest::newRow("no menu") << false << false << false << false;
    QTest::newRow("menu") << true << false << false << true;
    QTest::newRow("menu, arrow turned off") << true << false << true << false;
    QTest::newRow("menu part") << true << true << false << true;
    // The property hides the small arrow drawn on the button itself. A separate menu part keeps
    // its arrow, since it would be blank without one.
    QTest::newRow("menu part ignores noArrow") << true << true << true << true;
}

void tst_ManhattanStyle::toolButtonMenuArrow()
{
    QFETCH(bool, hasMenu);
    QFETCH(bool, menuButton);
    QFETCH(bool, noArrow);
    QFETCH(bool, arrowDrawn);

    const Fixture f = makeSubject(ToolBarChild);
    f.subject->setProperty("noArrow", noArrow);
    // Local to the test and not set on the application, so nothing but the paintOnce() call below
    // reaches its record.
    RecordingStyle style;
    QStyleOptionToolButton option;
    option.initFrom(f.subject);
    option.rect = QRect(0, 0, 40, 22);
    option.text = QLatin1String("Run");
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    if (hasMenu)
        option.features |= QStyleOptionToolButton::HasMenu;
    // The style needs both: the feature says the button has a menu part, and the sub-control asks
    // for that part to be drawn.
    if (menuButton) {
        option.features |= QStyleOptionToolButton::MenuButtonPopup;
        option.subControls |= QStyle::SC_ToolButtonMenu;
    }
    paintOnce(style, QStyle::CC_ToolButton, option, f.subject);

    int panels = 0;
    int arrows = 0;
    for (const auto &d : qAsConst(style.drawn)) {
        panels += d.first == QStyle::PE_PanelButtonTool;
        arrows += d.first == QStyle::PE_IndicatorArrowDown;
    }
    // Exactly one panel in each row, so the menu part does not bring a second button panel with
    // it.
    QCOMPARE(panels, 1);
    QCOMPARE(arrows, arrowDrawn ? 1 : 0);
}

void tst_ManhattanStyle::emptyComboBoxLooksDisabled_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<bool>("looksEnabled");
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("text") << QString("Debug") << false << true;
    // An icon counts as content, so a box that shows an icon and no text keeps its enabled look.
    QTest::newRow("icon only") << QString() << true << true;
}

void tst_ManhattanStyle::emptyComboBoxLooksDisabled()
{
    QFETCH(QString, text);
    QFETCH(bool, withIcon);
    QFETCH(bool, looksEnabled);

    QMainWindow window;
    auto toolBar = window.addToolBar(QLatin1String("bar"));
    auto combo = new QComboBox;
    toolBar->addWidget(combo);

    RecordingStyle style;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = QRect(0, 0, 80, 22);
    // Both flags are set on purpose. The empty row can then show that the style takes both away,
    // and the others that it passes both on.
    option.state |= QStyle::State_Enabled | QStyle::State_Sunken;
    option.currentText = text;
    if (withIcon) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        option.currentIcon = QIcon(pixmap);
    }
    paintOnce(style, QStyle::CC_ComboBox, option, combo);

    bool sawPanel = false;
    bool sawArrow = false;
    for (const auto &d : qAsConst(style.drawn)) {
        if (d.first == QStyle::PE_PanelButtonTool)
            sawPanel = true;
        else if (d.first == QStyle::PE_IndicatorArrowDown)
            sawArrow = true;
        else
            continue;
        // Checked for the panel and the arrow alike, so the two parts cannot disagree about the
        // state.
        QCOMPARE(bool(d.second & QStyle::State_Enabled), looksEnabled);
        QCOMPARE(bool(d.second & QStyle::State_Sunken), looksEnabled);
    }
    // Makes sure that both parts were drawn. With an empty record the loop would have checked
    // nothing and still passed.
    QVERIFY(sawPanel);
    QVERIFY(sawArrow);
}

void tst_ManhattanStyle::comboBoxArrows_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<QList<int>>("arrows");
    QTest::newRow("Linux") << int(Utils::HostOsInfo::HostOsLinux)
                           << QList<int>({ QStyle::PE_IndicatorArrowDown });
    QTest::newRow("Windows") << int(Utils::HostOsInfo::HostOsWindows)
                             << QList<int>({ QStyle::PE_IndicatorArrowDown });
    // The pop-up that covers the box.
    QTest::newRow("macOS") << int(Utils::HostOsInfo::HostOsMac)
                           << QList<int>(
                                  { QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown });
}

// A combo box on a panel over the Fusion base, which gives the pop-up hint on every host.
void tst_ManhattanStyle::comboBoxArrows()
{
    QFETCH(int, host);
    QFETCH(QList<int>, arrows);
    QMainWindow window;
    auto combo = new QComboBox;
    combo->addItem(QLatin1String("Debug"));
    window.addToolBar(QLatin1String("bar"))->addWidget(combo);

    RecordingStyle style;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = QRect(0, 0, 80, 22);
    option.currentText = QLatin1String("Debug");
    // A precondition: the base style gives the pop-up hint here. The single arrow on Linux and
    // Windows must then come from the host check, not from a missing hint.
    QVERIFY(style.baseStyle()->styleHint(QStyle::SH_ComboBox_Popup, &option, combo));
    Utils::HostOsInfo::setOverrideHostOs(Utils::HostOsInfo::HostOs(host));
    paintOnce(style, QStyle::CC_ComboBox, option, combo);
    // Reset before any comparison, because a failing one leaves the test at once and would hand
    // the pretended host on to the tests after it.
    Utils::HostOsInfo::resetHostOs();

    QList<int> drawn;
    for (const auto &d : qAsConst(style.drawn)) {
        // The four arrow primitives follow one another from down to up, so the range would also
        // catch a left or right arrow drawn by mistake.
        if (d.first >= QStyle::PE_IndicatorArrowDown && d.first <= QStyle::PE_IndicatorArrowUp)
            drawn << d.first;
    }
    // The order counts as well: on macOS the up arrow is drawn before the down arrow.
    QCOMPARE(drawn, arrows);
}

// Text on the panels in the colour of its bar: light on the dark status bar, dark on light bars.
void tst_ManhattanStyle::panelTexts()
{
    QMainWindow window;
    auto bar = new Utils::StyledBar;
    bar->setLightColored(true);
    auto onLightBar = new QLabel(QLatin1String("light"), bar);
    auto central = new QWidget;
    (new QVBoxLayout(central))->addWidget(bar);
    window.setCentralWidget(central);
    QStatusBar *statusBar = window.statusBar();
    // Keeps the grip's own drawing out of the picture that is searched for text below.
    statusBar->setSizeGripEnabled(false);
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The bar paints a temporary message itself, in its window text colour.
    statusBar->showMessage(QLatin1String("MMMMMMMMMMMMMMMM"));
    const QImage shot = statusBar->grab().toImage();
    int lightest = 0;
    // Three rows at the top and bottom are left out, as the border and the highlight could be
    // taken for light text. The message starts at the left, so half the width is enough.
    for (int y = 3; y < shot.height() - 3; ++y) {
        for (int x = 0; x < shot.width() / 2; ++x)
            lightest = qMax(lightest, qGray(shot.pixel(x, y)));
    }
    const int text = qGray(StyleHelper::panelTextColor().rgb());
    // Thin smoothed strokes may not reach the full text colour in any pixel, so the lightest one
    // may fall short by 40 grey levels.
    QVERIFY2(lightest >= text - 40,
        qPrintable(QString("lightest %1, panel text %2").arg(lightest).arg(text)));

    QCOMPARE(onLightBar->palette().color(QPalette::Active, QPalette::WindowText),
        StyleHelper::panelTextColor(true));
}

void tst_ManhattanStyle::toolBarMarginsFollowItsPlace_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::newRow("main window") << false;
    QTest::newRow("dialog") << true;
}

// A tool bar made without a parent and placed later has the margins and spacing of one made in
// its place.
void tst_ManhattanStyle::toolBarMarginsFollowItsPlace()
{
    QFETCH(bool, inDialog);
    // Without a parent the bar is in neither a window nor a dialog, so the metrics it starts with
    // may not fit its later place.
    auto later = new QToolBar;
    later->addAction(QLatin1String("Run"));
    std::unique_ptr<QWidget> window;
    QToolBar *reference = nullptr;
    if (inDialog) {
        window.reset(new QDialog);
        // The reference bar has its parent from the start and therefore the right metrics. Both
        // bars end up in the same window and get the same action.
        reference = new QToolBar(window.get());
        auto layout = new QVBoxLayout(window.get());
        layout->addWidget(reference);
        // The layout gives the bar its new parent, the dialog. From here on the window owns it.
        layout->addWidget(later);
    } else {
        auto mainWindow = new QMainWindow;
        window.reset(mainWindow);
        reference = mainWindow->addToolBar(QLatin1String("reference"));
        mainWindow->addToolBar(later);
    }
    reference->addAction(QLatin1String("Run"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Confirms that the style sees the bar in its new place, so that the comparisons after it test
    // the margins and not the lookup.
    QCOMPARE(m_style->panelWidget(later), !inDialog);
    // Compared with the reference and not with fixed numbers, since in a dialog the values come
    // from the base style.
    QCOMPARE(later->layout()->contentsMargins(), reference->layout()->contentsMargins());
    QCOMPARE(later->layout()->spacing(), reference->layout()->spacing());
    QCOMPARE(later->iconSize(), reference->iconSize());
}

void tst_ManhattanStyle::hoverStartsFades()
{
    ToolBarButton f;
    QAction *action = f.action;
    QToolButton *button = f.button;
    QVERIFY(button);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    StyleAnimator *animator = m_style->animator();

    // The first paint only records the state.
    button->grab();
    QVERIFY(!animator->animationFor(button));
    // The style keeps the last painted rectangle and state on the widget itself. The next paint
    // compares with them to see whether something changed.
    QCOMPARE(button->property("_q_stylerect").toRect(), QRect(QPoint(0, 0), button->size()));

    // The attribute stands in for the mouse, so the real pointer is not needed. The grab paints at
    // once, and that paint notices the change.
    button->setAttribute(Qt::WA_UnderMouse, true);
    button->grab();
    // The cast gives null for any other kind of animation, so the next check also tells that this
    // is a fade between two pictures.
    auto fadeIn = dynamic_cast<Transition *>(animator->animationFor(button));
    QVERIFY(fadeIn);
    QCOMPARE(fadeIn->duration(), 75);
    QVERIFY(fadeIn->isRunning());
    QVERIFY(!fadeIn->startImage().isNull());
    // The two pictures are mixed pixel by pixel, so they have to be of one size.
    QCOMPARE(fadeIn->startImage().size(), fadeIn->endImage().size());
    // The end of a fade into hover is the hover fill.
    QCOMPARE(fadeIn->endImage().pixelColor(2, fadeIn->endImage().height() / 2).alpha(), 37);

    button->setAttribute(Qt::WA_UnderMouse, false);
    button->grab();
    auto fadeOut = dynamic_cast<Transition *>(animator->animationFor(button));
    QVERIFY(fadeOut);
    // Leaving takes 150 ms, twice as long as the 75 ms of entering, so the button reacts quickly
    // and lets go softly.
    QCOMPARE(fadeOut->duration(), 150);

    // Painting again in the same state starts nothing new, and the fade runs out on its own.
    button->grab();
    // The same pointer means the running fade was kept. A new one at each repaint would start over
    // and never end.
    QCOMPARE(animator->animationFor(button), fadeOut);
    QTRY_VERIFY_WITH_TIMEOUT(!animator->animationFor(button), 3000);

    // Checking a button fades as well.
    action->setCheckable(true);
    // This paint records the state after the button became checkable, so that the checking itself
    // is the one change seen by the next paint.
    button->grab();
    action->setChecked(true);
    button->grab();
    auto fadeToChecked = dynamic_cast<Transition *>(animator->animationFor(button));
    QVERIFY(fadeToChecked);
    QCOMPARE(fadeToChecked->duration(), 75);
}

// Moving the mouse off during a fade in starts the fade out from the frame that was on screen,
// not from the full hover look.
void tst_ManhattanStyle::fadeContinuesFromTheFrameOnScreen()
{
    // Uses a fresh window and button, as the style keeps the last state on the widget and an
    // earlier test would leave traces there.
    ToolBarButton f;
    QToolButton *button = f.button;
    QVERIFY(button);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    StyleAnimator *animator = m_style->animator();

    button->grab();
    button->setAttribute(Qt::WA_UnderMouse, true);
    button->grab();
    Animation *fadeIn = animator->animationFor(button);
    QVERIFY(fadeIn);
    // Setting the start to now keeps the fade near its beginning even if the grab took long on a
    // slow machine.
    fadeIn->setStartTime(QTime::currentTime()); // the fade in has only just begun

    button->setAttribute(Qt::WA_UnderMouse, false);
    button->grab();
    Animation *fadeOut = animator->animationFor(button);
    QVERIFY(fadeOut);
    // The first picture of the new fade should be the mixed frame of the old one, here still
    // almost without the hover fill.
    const QImage start = fadeOut->startImage();
    const int alpha = start.pixelColor(2, start.height() / 2).alpha();
    // The finished hover fill has alpha 37, as the test before shows. A value below 30 therefore
    // cannot come from the full hover picture.
    QVERIFY2(alpha < 30, qPrintable(QString::number(alpha)));
}

void tst_ManhattanStyle::resizeCancelsFade()
{
    ToolBarButton f;
    QToolButton *button = f.button;
    QVERIFY(button);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    StyleAnimator *animator = m_style->animator();

    button->grab();
    button->setAttribute(Qt::WA_UnderMouse, true);
    button->grab();
    // A running fade is required first, or the check after the resize would pass without anything
    // having been cancelled.
    QVERIFY(animator->animationFor(button));

    // The pictures of the fade were made for the old width and would not fit the wider button, so
    // the next paint must drop the fade.
    button->resize(button->width() + 6, button->height());
    button->grab();
    QVERIFY(!animator->animationFor(button));

    // A state change together with a new size starts no fade either.
    button->setAttribute(Qt::WA_UnderMouse, false);
    // Size and hover now change between the same two paints. The new size has to win, because no
    // picture of the old state exists at this width.
    button->resize(button->width() + 6, button->height());
    button->grab();
    QVERIFY(!animator->animationFor(button));
}

QTEST_MAIN(tst_ManhattanStyle)
#include "tst_manhattanstyle.moc"
