// The "Installed Plugins" dialog over a plugin manager that loaded one sound and one broken
// plugin. The restart notice is remembered for the whole process, so this suite has its own
// executable and its functions run in the order declared.

#include <core/plugindialog.h>
#include <modulix/plugindetailsview.h>
#include <modulix/pluginerrorview.h>
#include <modulix/pluginmanager.h>
#include <modulix/pluginspec.h>
#include <modulix/pluginview.h>

#include <modaldialoganswerer.h>
#include <temporarysettings.h>
#include <testplugindirectory.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace Core::Internal;
using Modulix::PluginManager;
using Modulix::PluginSpec;
using Modulix::PluginView;

namespace {

const char ignoredKey[] = "Plugins/Ignored";

// What a sub-dialog showed before it was closed with its Close button.
struct SubDialog
{
    bool seen = false;
    QString title;
    QSize size;
    bool hasDetailsView = false;
    bool hasErrorView = false;
    QString detailsName;
    QString errorText;
    bool closedByCloseButton = false;
};

TestKit::ModalDialogAnswerer *watchSubDialog(SubDialog *out)
{
    return TestKit::answerNextModalDialog([out](QWidget *w) {
        out->seen = true;
        out->title = w->windowTitle();
        out->size = w->size();
        if (auto details = w->findChild<Modulix::PluginDetailsView *>()) {
            out->hasDetailsView = true;
            if (auto name = details->findChild<QLabel *>(QLatin1String("name")))
                out->detailsName = name->text();
        }
        if (auto errors = w->findChild<Modulix::PluginErrorView *>()) {
            out->hasErrorView = true;
            if (auto text = errors->findChild<QPlainTextEdit *>(QLatin1String("errors")))
                out->errorText = text->toPlainText();
        }
        auto box = w->findChild<QDialogButtonBox *>();
        if (box && box->button(QDialogButtonBox::Close)) {
            out->closedByCloseButton = true;
            box->button(QDialogButtonBox::Close)->click();
        } else {
            w->close();
        }
    });
}

QPushButton *button(QDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}

QLabel *restartLabel(QDialog &dialog)
{
    return dialog.findChild<QLabel *>(QLatin1String("restartLabel"));
}

QTreeWidgetItem *itemOf(PluginView *view, const QString &name)
{
    const QList<QTreeWidgetItem *> items
        = view->treeWidget()->findItems(name, Qt::MatchExactly, PluginView::NameColumn);
    return items.value(0);
}

} // namespace

class tst_PluginDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void layoutAndTitle();
    void buttonsFollowSelection_data();
    void buttonsFollowSelection();
    void detailsButtonOpensDetails();
    void activationOpensDetails();
    void errorDetailsShowError();
    void restartNoticeLastsForProcess();
    void onlyCloseWritesSettings_data();
    void onlyCloseWritesSettings();

private:
    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    std::unique_ptr<TestKit::TestPluginDirectory> m_plugins;
};

void tst_PluginDialog::initTestCase()
{
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
    m_plugins.reset(new TestKit::TestPluginDirectory);
    QVERIFY(m_plugins->isValid());
    QVERIFY(m_plugins->addPlugin(QLatin1String("Alpha")));
    QVERIFY(m_plugins->addPlugin(
        QLatin1String("Broken"), {}, TestKit::TestPluginDirectory::BadVerification));
    PluginManager::setPluginPaths({ m_plugins->path() });
    PluginManager::loadPlugins();
    QVERIFY(PluginManager::pluginByName(QLatin1String("Alpha")));
    QVERIFY(!PluginManager::pluginByName(QLatin1String("Alpha"))->hasError());
    QVERIFY(PluginManager::pluginByName(QLatin1String("Broken"))->hasError());
}

void tst_PluginDialog::cleanupTestCase()
{
    PluginManager::shutdown();
    m_settings.reset();
    m_plugins.reset();
}

void tst_PluginDialog::layoutAndTitle()
{
    QWidget parent;
    PluginDialog dialog(&parent);
    QCOMPARE(dialog.parentWidget(), &parent);
    QCOMPARE(dialog.windowTitle(), QLatin1String("Installed Plugins"));
    QCOMPARE(dialog.size(), QSize(650, 400));
    auto view = dialog.findChild<PluginView *>();
    QVERIFY(view);
    QCOMPARE(view->treeWidget()->topLevelItemCount(), 2);

    QCOMPARE(button(dialog, "detailsButton")->text(), QLatin1String("Details"));
    QCOMPARE(button(dialog, "errorDetailsButton")->text(), QLatin1String("Error Details"));
    QPushButton *close = button(dialog, "closeButton");
    QCOMPARE(close->text(), QLatin1String("Close"));
    QVERIFY(close->isEnabled());
    QVERIFY(close->isDefault());
    QCOMPARE(restartLabel(dialog)->text(), QLatin1String("Restart required."));
    // Nothing changed yet in this process.
    QVERIFY(!restartLabel(dialog)->isVisibleTo(&dialog));

    // The buttons sit below the list: Details and Error Details left, Close right.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(button(dialog, "detailsButton")->y() > view->geometry().bottom());
    QVERIFY(button(dialog, "errorDetailsButton")->x() > button(dialog, "detailsButton")->x());
    QVERIFY(close->x() > button(dialog, "errorDetailsButton")->x());
}

void tst_PluginDialog::buttonsFollowSelection_data()
{
    QTest::addColumn<QString>("plugin"); // empty: no selection
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("errorDetails");

    QTest::newRow("nothing selected") << QString() << false << false;
    QTest::newRow("sound plugin") << "Alpha" << true << false;
    QTest::newRow("broken plugin") << "Broken" << true << true;
}

void tst_PluginDialog::buttonsFollowSelection()
{
    QFETCH(QString, plugin);
    QFETCH(bool, details);
    QFETCH(bool, errorDetails);

    PluginDialog dialog(nullptr);
    auto view = dialog.findChild<PluginView *>();
    // Start from the opposite state, so a button that does not follow the selection shows.
    view->setCurrentPlugin(PluginManager::pluginByName(
        plugin == QLatin1String("Broken") ? QLatin1String("Alpha") : QLatin1String("Broken")));
    view->setCurrentPlugin(plugin.isEmpty() ? nullptr : PluginManager::pluginByName(plugin));
    QCOMPARE(button(dialog, "detailsButton")->isEnabled(), details);
    QCOMPARE(button(dialog, "errorDetailsButton")->isEnabled(), errorDetails);
}

void tst_PluginDialog::detailsButtonOpensDetails()
{
    PluginDialog dialog(nullptr);
    auto view = dialog.findChild<PluginView *>();
    view->setCurrentPlugin(PluginManager::pluginByName(QLatin1String("Alpha")));

    SubDialog sub;
    watchSubDialog(&sub);
    button(dialog, "detailsButton")->click();
    QVERIFY(sub.seen);
    QCOMPARE(sub.title, QLatin1String("Plugin Details of Alpha"));
    QVERIFY(sub.hasDetailsView);
    QVERIFY(!sub.hasErrorView);
    QCOMPARE(sub.detailsName, QLatin1String("Alpha"));
    QCOMPARE(sub.size, QSize(400, 500));
    QVERIFY(sub.closedByCloseButton);
    // The sub-dialog is gone once it returned; the plugin dialog stays open.
    QCOMPARE(dialog.findChildren<QDialog *>().size(), 0);
    QCOMPARE(dialog.result(), 0);
}

void tst_PluginDialog::activationOpensDetails()
{
    PluginDialog dialog(nullptr);
    auto view = dialog.findChild<PluginView *>();
    view->setCurrentPlugin(nullptr);
    QVERIFY(!button(dialog, "detailsButton")->isEnabled());

    // Activating (double-clicking) a row opens that plugin's details whatever the selection.
    SubDialog sub;
    watchSubDialog(&sub);
    QTreeWidgetItem *item = itemOf(view, QLatin1String("Broken"));
    QVERIFY(item);
    emit view->treeWidget()->itemActivated(item, PluginView::NameColumn);
    QVERIFY(sub.seen);
    QCOMPARE(sub.title, QLatin1String("Plugin Details of Broken"));
    QVERIFY(sub.hasDetailsView);
    QCOMPARE(sub.detailsName, QLatin1String("Broken"));
}

void tst_PluginDialog::errorDetailsShowError()
{
    PluginSpec *broken = PluginManager::pluginByName(QLatin1String("Broken"));
    QVERIFY(!broken->errorString().isEmpty());

    PluginDialog dialog(nullptr);
    auto view = dialog.findChild<PluginView *>();
    view->setCurrentPlugin(broken);

    SubDialog sub;
    watchSubDialog(&sub);
    button(dialog, "errorDetailsButton")->click();
    QVERIFY(sub.seen);
    QCOMPARE(sub.title, QLatin1String("Plugin Errors of Broken"));
    QVERIFY(sub.hasErrorView);
    QVERIFY(!sub.hasDetailsView);
    QCOMPARE(sub.errorText, broken->errorString());
    QCOMPARE(sub.size, QSize(500, 300));
    QVERIFY(sub.closedByCloseButton);
}

void tst_PluginDialog::restartNoticeLastsForProcess()
{
    {
        PluginDialog dialog(nullptr);
        QVERIFY(!restartLabel(dialog)->isVisibleTo(&dialog));
        auto view = dialog.findChild<PluginView *>();
        QTreeWidgetItem *item = itemOf(view, QLatin1String("Alpha"));
        QVERIFY(item);
        item->setCheckState(PluginView::LoadColumn, Qt::Unchecked);
        QVERIFY(restartLabel(dialog)->isVisibleTo(&dialog));
        // Switching it back does not take the notice away.
        item->setCheckState(PluginView::LoadColumn, Qt::Checked);
        QVERIFY(restartLabel(dialog)->isVisibleTo(&dialog));
    }
    for (int i = 0; i < 2; ++i) {
        PluginDialog later(nullptr);
        QVERIFY(restartLabel(later)->isVisibleTo(&later));
    }
}

void tst_PluginDialog::onlyCloseWritesSettings_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("writes");

    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("window close") << "window" << false;
    QTest::newRow("Close button") << "button" << true;
}

void tst_PluginDialog::onlyCloseWritesSettings()
{
    QFETCH(QString, how);
    QFETCH(bool, writes);

    QSettings *settings = m_settings->settings();
    settings->remove(QLatin1String(ignoredKey));

    // Two runs: switch Alpha off, then on again, so each run has something new to write.
    for (const bool enable : { false, true }) {
        PluginDialog dialog(nullptr);
        auto view = dialog.findChild<PluginView *>();
        itemOf(view, QLatin1String("Alpha"))
            ->setCheckState(PluginView::LoadColumn, enable ? Qt::Checked : Qt::Unchecked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (how == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == QLatin1String("window"))
            dialog.close();
        else
            button(dialog, "closeButton")->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), writes ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (writes && !enable)
            QCOMPARE(settings->value(QLatin1String(ignoredKey)).toStringList(),
                QStringList { QLatin1String("Alpha") });
        else
            QVERIFY(!settings->contains(QLatin1String(ignoredKey)));
    }
    PluginManager::pluginByName(QLatin1String("Alpha"))->setEnabled(true);
}

QTEST_MAIN(tst_PluginDialog)

#include "tst_plugindialog.moc"
