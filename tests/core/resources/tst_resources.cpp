#include <QImage>
#include <QtTest>

// Every image the core refers to by a resource path. A path that resolves to nothing gives a
// null icon, which Qt draws silently as an empty space, so a typo or a forgotten .qrc entry
// would otherwise go unnoticed until someone looks at the screen.
class tst_Resources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void image_data();
    void image();
    void modeIconsAreLight_data();
    void modeIconsAreLight();
};

static void initCoreResources()
{
    // Referring to the resources' initialisers also keeps the core library linked in.
    Q_INIT_RESOURCE(coreicons);
    Q_INIT_RESOURCE(manhattanstyle);
    Q_INIT_RESOURCE(menus);
    Q_INIT_RESOURCE(panes);
}

void tst_Resources::initTestCase()
{
    initCoreResources();
}

void tst_Resources::image_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    const QSize mode(32, 32);
    const QSize menu(16, 16);
    QTest::newRow("edit mode") << ":/fancyactionbar/images/mode_Edit.png" << mode;
    QTest::newRow("design mode") << ":/fancyactionbar/images/mode_Design.png" << mode;
    QTest::newRow("options category") << ":/core/images/category_core.png" << QSize(24, 24);
    QTest::newRow("help button") << ":/core/images/help.png" << QSize(16, 16);
    QTest::newRow("logo") << ":/core/images/logo/128/veltranix.png" << QSize(128, 128);
    QTest::newRow("line edit") << ":/core/images/inputfield.png" << QSize(113, 20);
    QTest::newRow("line edit disabled")
        << ":/core/images/inputfield_disabled.png" << QSize(113, 20);
    QTest::newRow("tool bar extension") << ":/core/images/extension.png" << QSize(12, 12);
    QTest::newRow("close button") << ":/core/images/closebutton.png" << QSize(12, 12);
    QTest::newRow("info bar close") << ":/core/images/clear.png" << QSize(12, 12);
    QTest::newRow("new file") << ":/core/images/filenew.png" << menu;
    QTest::newRow("open file") << ":/core/images/fileopen.png" << menu;
    QTest::newRow("save file") << ":/core/images/filesave.png" << menu;
    QTest::newRow("undo") << ":/core/images/undo.png" << menu;
    QTest::newRow("redo") << ":/core/images/redo.png" << menu;
    QTest::newRow("cut") << ":/core/images/editcut.png" << menu;
    QTest::newRow("copy") << ":/core/images/editcopy.png" << menu;
    QTest::newRow("paste") << ":/core/images/editpaste.png" << menu;
    QTest::newRow("side bar") << ":/core/images/sidebaricon.png" << menu;
    const QSize paneButton(24, 20);
    QTest::newRow("pane button") << ":/core/images/panel_button.png" << paneButton;
    QTest::newRow("pane button hover") << ":/core/images/panel_button_hover.png" << paneButton;
    QTest::newRow("pane button pressed") << ":/core/images/panel_button_pressed.png" << paneButton;
    QTest::newRow("pane button checked") << ":/core/images/panel_button_checked.png" << paneButton;
    QTest::newRow("pane button checked hover")
        << ":/core/images/panel_button_checked_hover.png" << paneButton;
    QTest::newRow("pane manage button") << ":/core/images/panel_manage_button.png" << QSize(8, 20);
    QTest::newRow("clear pane") << ":/core/images/clean_pane_small.png" << menu;
    QTest::newRow("close output") << ":/core/images/button_close.png" << menu;
    QTest::newRow("next item") << ":/core/images/next.png" << menu;
    QTest::newRow("previous item") << ":/core/images/prev.png" << menu;
    QTest::newRow("maximize output") << ":/core/images/arrowup.png" << menu;
    QTest::newRow("minimize output") << ":/core/images/arrowdown.png" << menu;
}

void tst_Resources::image()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QVERIFY2(QFile::exists(path), qPrintable(path + QLatin1String(" is not in the resources")));
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path + QLatin1String(" does not load as an image")));
    QCOMPARE(image.size(), size);
    // Icons are drawn over panels of every colour, so they need transparency, and an image
    // that is transparent throughout is as good as a missing one.
    QVERIFY(image.hasAlphaChannel());
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    bool anyVisible = false;
    for (int y = 0; y < argb.height() && !anyVisible; ++y) {
        for (int x = 0; x < argb.width() && !anyVisible; ++x)
            anyVisible = qAlpha(argb.pixel(x, y)) > 0;
    }
    QVERIFY2(anyVisible, qPrintable(path + QLatin1String(" is fully transparent")));
}

void tst_Resources::modeIconsAreLight_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("edit") << ":/fancyactionbar/images/mode_Edit.png";
    QTest::newRow("design") << ":/fancyactionbar/images/mode_Design.png";
}

// The mode selector paints its icons over a dark grey gradient with a dark shadow below them;
// a dark icon would all but vanish there.
void tst_Resources::modeIconsAreLight()
{
    QFETCH(QString, path);

    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    qint64 weightedGray = 0;
    qint64 weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            weightedGray += qint64(qGray(pixel)) * qAlpha(pixel);
            weight += qAlpha(pixel);
        }
    }
    QVERIFY(weight > 0);
    const qint64 gray = weightedGray / weight;
    QVERIFY2(gray >= 200, qPrintable(QString::fromLatin1("mean grey %1").arg(gray)));
}

QTEST_GUILESS_MAIN(tst_Resources)

#include "tst_resources.moc"
