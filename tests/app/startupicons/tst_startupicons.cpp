// The icons of the real program, which it reads from their files only when they are first
// needed: the window icon, the menu entries' icons and those of the output pane's buttons.

#include <veltranixprocess.h>

#include <QtTest>

using TestKit::VeltranixProcess;
using TestKit::WidgetLocator;

class tst_StartupIcons : public QObject
{
    Q_OBJECT

private slots:
    void windowIcon();
    void menuEntryIcons_data();
    void menuEntryIcons();
    void outputPaneButtonIcons();
};

static QJsonArray size(int width, int height)
{
    return QJsonArray { width, height };
}

void tst_StartupIcons::windowIcon()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    const QJsonArray sizes = app.describe(WidgetLocator::mainWindow()).value("iconSizes").toArray();
    QVERIFY2(sizes.contains(size(128, 128)), QJsonDocument(sizes).toJson().constData());
}

void tst_StartupIcons::menuEntryIcons_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("File") << "File"
                          << QStringList({ "New File or Project...", "Open File or Project...",
                                 "Save" });
    QTest::newRow("Edit") << "Edit" << QStringList({ "Undo", "Redo", "Cut", "Copy", "Paste" });
}

// Each of these entries has an image of its own for a desktop without an icon theme.
void tst_StartupIcons::menuEntryIcons()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QStringList withIcon;
    for (const QJsonValue &item : app.menuItems(menu)) {
        const QJsonObject entry = item.toObject();
        // Without an editor the save entry reads "Save " (the document name left empty).
        const QString text = entry.value("text").toString().trimmed();
        if (!entries.contains(text))
            continue;
        const QJsonArray sizes = entry.value("iconSizes").toArray();
        QVERIFY2(!sizes.isEmpty(), qPrintable(text));
        QVERIFY2(sizes.first().toArray().at(0).toInt() > 0, qPrintable(text));
        withIcon << text;
    }
    QCOMPARE(withIcon, entries);
}

void tst_StartupIcons::outputPaneButtonIcons()
{
    VeltranixProcess app;
    QVERIFY2(app.start(), qPrintable(app.errorString()));
    QVERIFY2(app.triggerMenu("Window/Output Panes/General Messages"), qPrintable(app.errorString()));
    const WidgetLocator buttons = WidgetLocator::mainWindow().ofClass("QToolButton");
    QTRY_VERIFY(app.describe(buttons.withText("Clear")).value("visible").toBool());
    for (const char *text : { "Clear", "Previous Item", "Next Item" }) {
        const QJsonObject button = app.describe(buttons.withText(text));
        QVERIFY2(button.value("visible").toBool(), text);
        QVERIFY2(!button.value("iconSizes").toArray().isEmpty(), text);
    }
}

QTEST_MAIN(tst_StartupIcons)

#include "tst_startupicons.moc"
