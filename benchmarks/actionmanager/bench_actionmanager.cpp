// Cost of re-targeting every command on a change of the effective context, and of the deferred
// menu updates that follow; beside it, in the same run, a bare Qt peer that keeps for each
// command a hash from context id to action and a proxy QAction, and on each change looks up
// every command's action and updates the proxy where it changed. Like the commands' proxies,
// the peer's sit on a main window, where they must be for their shortcuts to work, and show
// the enabled and visible state of their action. Run with QT_QPA_PLATFORM=offscreen on a
// machine without display; command counts given as arguments measure only those.

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/actionmanager_p.h>
#include <core/actionmanager/command.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Core;
using Core::Internal::ActionManagerPrivate;

static const int contextCount = 10;

static Context contextFor(int i)
{
    Context c;
    c.add(Id(QStringLiteral("Bench.Context.%1").arg(i % contextCount)).uniqueIdentifier());
    return c;
}

// Effective contexts as context tracking builds them: an editor's context, the mode's, global.
static Context effective(int editor)
{
    Context c = contextFor(editor);
    c.add("Bench.Mode.Edit");
    c.add("Global Context");
    return c;
}

struct Setup
{
    QMainWindow window;
    std::unique_ptr<ActionManager> manager { new ActionManager };
    QObject actions;

    explicit Setup(int commands)
    {
        ActionManagerPrivate::instance()->setMainWindow(&window);
        for (int i = 0; i < commands; ++i) {
            const Id id(QStringLiteral("Bench.Command.%1").arg(i));
            for (int k = 0; k < 3; ++k) {
                auto a = new QAction(QStringLiteral("Command %1").arg(i), &actions);
                ActionManager::registerAction(a, id, contextFor(i + k));
            }
        }
    }
    ~Setup() { manager.reset(); }
};

static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median cost in ns of one change(i), over five runs of the rounds.
template <typename Change> static double medianPerRound(int rounds, Change change)
{
    std::vector<double> samples;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < rounds; ++i)
            change(i);
        samples.push_back(double(timer.nsecsElapsed()) / rounds);
    }
    return median(samples);
}

// Median cost of one setActiveContext() in ns; contextOf(i) gives the context of round i.
template <typename ContextOf> static double timeChanges(int rounds, ContextOf contextOf)
{
    ActionManagerPrivate *d = ActionManagerPrivate::instance();
    return medianPerRound(rounds, [d, &contextOf](int i) { d->setActiveContext(contextOf(i)); });
}

// The peer: per command a hash of its actions by context id and a proxy that takes the state of
// the current one.
struct BareCommands
{
    struct Cmd
    {
        QHash<int, QAction *> actions;
        QAction *current = nullptr;
        QAction *proxy = nullptr;
    };
    QMainWindow window;
    QObject owner;
    std::vector<Cmd> commands;

    explicit BareCommands(int n)
        : commands(n)
    {
        for (int i = 0; i < n; ++i) {
            Cmd &c = commands[i];
            c.proxy = new QAction(&owner);
            c.proxy->setShortcutContext(Qt::ApplicationShortcut);
            window.addAction(c.proxy);
            for (int k = 0; k < 3; ++k) {
                auto a = new QAction(QStringLiteral("Command %1").arg(i), &owner);
                c.actions.insert(contextFor(i + k).at(0), a);
            }
        }
    }
    void setContext(const Context &context)
    {
        for (Cmd &c : commands) {
            QAction *found = nullptr;
            for (int id : context) {
                found = c.actions.value(id);
                if (found)
                    break;
            }
            if (found == c.current)
                continue;
            c.current = found;
            c.proxy->setText(found ? found->text() : QString());
            c.proxy->setEnabled(found && found->isEnabled());
            c.proxy->setVisible(!found || found->isVisible());
        }
    }
};

template <typename ContextOf> static double timeBareChanges(BareCommands &bare, int rounds, ContextOf contextOf)
{
    return medianPerRound(rounds, [&bare, &contextOf](int i) { bare.setContext(contextOf(i)); });
}

static void benchContextChange(QTextStream &out, const QVector<int> &sizes)
{
    out << "Effective-context change (each command has actions in 3 of " << contextCount
        << " contexts)\n";
    out << "commands   us/change   ns/command   us/same context again   bare ns/command   ratio\n";
    for (int n : sizes) {
        Setup setup(n);
        const int rounds = std::max(20, 200000 / n);
        // Every round switches the editor context, so most commands change their action.
        const double ns = timeChanges(rounds, [](int i) { return effective(i); });
        // Focus moving within one editor: the same context again.
        const Context same = effective(0);
        const double sameNs = timeChanges(rounds, [&same](int) { return same; });
        BareCommands bare(n);
        const double bareNs = timeBareChanges(bare, rounds, [](int i) { return effective(i); });
        out << qSetFieldWidth(8) << n << qSetFieldWidth(12) << QString::number(ns / 1000.0, 'f', 1)
            << qSetFieldWidth(13) << QString::number(ns / n, 'f', 1) << qSetFieldWidth(24)
            << QString::number(sameNs / 1000.0, 'f', 1) << qSetFieldWidth(18)
            << QString::number(bareNs / n, 'f', 1) << qSetFieldWidth(8)
            << QString::number(bareNs > 0 ? ns / bareNs : 0, 'f', 2) << qSetFieldWidth(0) << "\n";
        out.flush();
    }
}

// The menus' updates after a context change; a menu's update costs the more the further it has
// to look for an active item, so the long menu shows whether that cost grows with the square of
// the items.
static void benchMenuUpdate(QTextStream &out, int menus, int perMenu)
{
    Setup setup(0);
    ActionManagerPrivate *d = ActionManagerPrivate::instance();
    ActionContainer *bar = ActionManager::createMenuBar(
        Id(QStringLiteral("Bench.MenuBar.%1.%2").arg(menus).arg(perMenu)));
    for (int m = 0; m < menus; ++m) {
        ActionContainer *menu = ActionManager::createMenu(
            Id(QStringLiteral("Bench.Menu.%1.%2.%3").arg(menus).arg(perMenu).arg(m)));
        menu->menu()->setTitle(QStringLiteral("Menu %1").arg(m));
        bar->addSubMenu(menu);
        for (int i = 0; i < perMenu; ++i) {
            auto a = new QAction(QStringLiteral("Item %1").arg(i), &setup.actions);
            const Id id(QStringLiteral("Bench.Item.%1.%2.%3.%4").arg(menus).arg(perMenu).arg(m).arg(i));
            // Only the last item of a menu is active in the editor context, so every update walks
            // the whole menu before it finds something active.
            Command *c = ActionManager::registerAction(a, id, contextFor(i == perMenu - 1 ? 1 : 2));
            menu->addCommand(c);
        }
    }
    QCoreApplication::processEvents();

    std::vector<double> changeSamples;
    std::vector<double> updateSamples;
    for (int r = 0; r < 200; ++r) {
        QElapsedTimer timer;
        timer.start();
        d->setActiveContext(effective(r % 2 ? 1 : 3)); // all items active, then none
        changeSamples.push_back(double(timer.nsecsElapsed()));
        timer.restart();
        QCoreApplication::processEvents(); // the coalesced updates, one per menu
        updateSamples.push_back(double(timer.nsecsElapsed()));
    }
    out << "Menu bar of " << menus * perMenu << " items (" << menus << " menus of " << perMenu
        << "): context change " << QString::number(median(changeSamples) / 1000.0, 'f', 1)
        << " us, coalesced menu updates " << QString::number(median(updateSamples) / 1000.0, 'f', 1)
        << " us per turn\n";
    delete bar->menuBar();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Command counts on the command line, for a profile of one size, leave out the menu part.
    QVector<int> sizes;
    for (const QString &arg : app.arguments().mid(1)) {
        if (arg.toInt() > 0)
            sizes.append(arg.toInt());
    }
    const bool all = sizes.isEmpty();
    if (all)
        sizes = { 1000, 5000, 20000 };
    benchContextChange(out, sizes);
    if (all) {
        out << "\n";
        benchMenuUpdate(out, 25, 20);
        benchMenuUpdate(out, 1, 2000);
    }
    return 0;
}
