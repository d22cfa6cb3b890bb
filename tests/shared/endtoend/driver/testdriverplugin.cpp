// The test driver: a plugin that only the end-to-end tests load into the real program (through
// the host's extra plugin directories). It connects to the test's local socket and answers
// requests: describe windows and widgets, trigger menu items and commands, press keys, click,
// answer dialogs, close the main window. The protocol is described in driverprotocol.h; the
// test side is TestKit::VeltranixProcess.

#include "../driverprotocol.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/id.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <modulix/iplugin.h>
#include <modulix/pluginexport.h>
#include <modulix/pluginmanager.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

namespace TestKit {
namespace Internal {

namespace {

// Messages may come from any thread.
QMutex s_warningsMutex;
// Guarded by s_warningsMutex. recordingMessageHandler() appends to it, and the "warnings" request
// copies it and may empty it.
QStringList s_warnings;
// The handler that was in place before this plugin's own. Messages are passed on to it after
// recording, and the destructor puts it back.
QtMessageHandler s_previousHandler = nullptr;

// What the offscreen platform says about features it lacks; not the program's warnings.
bool isPlatformNoise(const QString &msg)
{
    // Matches by prefix, so "This plugin does not support raise()" is kept out of the recorded
    // list; it still reaches the previous handler.
    return msg.startsWith(QLatin1String("This plugin does not support "));
}

void recordingMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // Debug and info messages are passed on without being recorded; warnings, critical and fatal
    // messages are kept.
    if (type != QtDebugMsg && type != QtInfoMsg && !isPlatformNoise(msg)) {
        // The lock ends with this block, before the previous handler is called. The mutex is not
        // recursive, so a handler that logged something itself would otherwise block here.
        QMutexLocker lock(&s_warningsMutex);
        s_warnings << msg;
    }
    if (s_previousHandler)
        s_previousHandler(type, context, msg);
}

// Menu and button texts as the user reads them: without the mnemonic marks.
QString visibleText(QString text)
{
    // A doubled mark stands for a real ampersand, so it is parked as \x01 while the single marks
    // are removed. "Save && &Close" becomes "Save \x01 &Close", then "Save \x01 Close", and ends
    // as "Save & Close".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Reads the text through property names, so labels, buttons, text edits, group boxes and combo
// boxes need no cast of their own. The first property that exists decides, even when it is empty;
// a widget with none of them gives a null string.
QString widgetText(const QWidget *w)
{
    for (const char *name : { "text", "plainText", "title", "currentText" }) {
        const QVariant v = w->property(name);
        if (v.isValid() && v.canConvert<QString>())
            return v.toString();
    }
    return QString();
}

// Turns a property value into something JSON can carry. Geometry types become plain number arrays:
// a rectangle at (10, 20) sized 300 by 40 is [10, 20, 300, 40]. Byte arrays go as base64, because
// their bytes need not be text.
QJsonValue toJson(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::QSize:
        return QJsonArray { v.toSize().width(), v.toSize().height() };
    case QMetaType::QPoint:
        return QJsonArray { v.toPoint().x(), v.toPoint().y() };
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QJsonArray { r.x(), r.y(), r.width(), r.height() };
    }
    case QMetaType::QKeySequence:
        return v.value<QKeySequence>().toString(QKeySequence::PortableText);
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toBase64());
    default:
        break;
    }
    // The general conversion can end in null for a valid value. If that value has a string form,
    // the string is sent instead, so that the test does not mistake it for a missing one.
    const QJsonValue json = QJsonValue::fromVariant(v);
    if (json.isNull() && v.isValid() && v.canConvert<QString>())
        return v.toString();
    return json;
}

// The sizes an icon offers, as [width, height] pairs; none for an empty icon.
QJsonArray iconSizes(const QIcon &icon)
{
    QJsonArray sizes;
    for (const QSize &size : icon.availableSizes())
        sizes.append(QJsonArray { size.width(), size.height() });
    return sizes;
}

// Builds a snapshot of the widget's state; the test gets values, not a live object, and has to ask
// again after an action. The window keys are present for windows alone.
QJsonObject describe(QWidget *w, bool withChildren)
{
    QJsonObject o;
    o.insert(QLatin1String("class"), QLatin1String(w->metaObject()->className()));
    o.insert(QLatin1String("name"), w->objectName());
    const QString text = widgetText(w);
    // The key is left out when there is no text, which lets a test tell "has no text" from "has an
    // empty text".
    if (!text.isNull())
        o.insert(QLatin1String("text"), visibleText(text));
    if (w->isWindow()) {
        o.insert(QLatin1String("title"), w->windowTitle());
        o.insert(QLatin1String("modal"), w->isModal());
        o.insert(QLatin1String("active"), w->isActiveWindow());
        o.insert(QLatin1String("maximized"), w->isMaximized());
        o.insert(QLatin1String("fullScreen"), w->isFullScreen());
        o.insert(QLatin1String("iconSizes"), iconSizes(w->windowIcon()));
        // The class of the window it stands over (its parent's window); empty for none.
        QWidget *parent = w->parentWidget();
        o.insert(QLatin1String("parentWindow"),
            parent ? QLatin1String(parent->window()->metaObject()->className()) : QString());
    }
    // The button's own icon. For a button that is itself a window this replaces the window icon's
    // sizes, as insert() overwrites an existing key.
    if (auto button = qobject_cast<QAbstractButton *>(w))
        o.insert(QLatin1String("iconSizes"), iconSizes(button->icon()));
    o.insert(QLatin1String("visible"), w->isVisible());
    o.insert(QLatin1String("enabled"), w->isEnabled());
    o.insert(QLatin1String("focus"), w->hasFocus());
    // Relative to the parent for a child widget, and in screen coordinates without the frame for a
    // window.
    const QRect g = w->geometry();
    o.insert(QLatin1String("geometry"), QJsonArray { g.x(), g.y(), g.width(), g.height() });
    if (withChildren) {
        QJsonArray children;
        for (QObject *child : w->children()) {
            auto cw = qobject_cast<QWidget *>(child);
            // A dialog can be a child object of the main window and yet a window of its own. It is
            // skipped here because it shows up among the top-level widgets; otherwise it would be
            // listed twice.
            if (cw && !cw->isWindow())
                children.append(describe(cw, true));
        }
        o.insert(QLatin1String("children"), children);
    }
    return o;
}

// Used for menus and pop-up menus alike. Separators are described too, marked by their flag, so
// the positions in a list match those in the menu.
QJsonObject describeAction(QAction *a)
{
    QJsonObject o;
    o.insert(QLatin1String("text"), visibleText(a->text()));
    o.insert(QLatin1String("separator"), a->isSeparator());
    o.insert(QLatin1String("submenu"), a->menu() != nullptr);
    o.insert(QLatin1String("enabled"), a->isEnabled());
    o.insert(QLatin1String("visible"), a->isVisible());
    o.insert(QLatin1String("checkable"), a->isCheckable());
    o.insert(QLatin1String("checked"), a->isChecked());
    o.insert(QLatin1String("shortcut"), a->shortcut().toString(QKeySequence::PortableText));
    o.insert(QLatin1String("iconSizes"), iconSizes(a->icon()));
    return o;
}

// Why a request failed; empty when it succeeded.
struct Failure
{
    // The text is also the success flag: handle() answers "ok" exactly when it is empty. Whoever
    // reports a failure must therefore put some text here, and helpers leave it untouched when
    // they succeed.
    QString text;
};

} // namespace

// Serves the test from the GUI thread. readRequests() posts each line to handle(), which has run()
// compute a value and sends one reply. Queries are answered directly, while most actions are
// posted with later() and run after their reply has gone out. That order matters: an action may
// open a modal dialog whose nested event loop returns only when the dialog is answered, and the
// test must already have its reply to send that answer.
class TestDriverPlugin : public Modulix::IPlugin
{
    Q_OBJECT

public:
    ~TestDriverPlugin() override
    {
        // The handler function lives in this plugin's library, so it must not stay installed once
        // the plugin is gone. The flag covers a plugin that is destroyed without having been
        // initialised.
        if (m_handlerInstalled)
            qInstallMessageHandler(s_previousHandler);
    }

    bool initializePlugin(const QStringList &, QString *) override
    {
        // Installed in the first start-up step, long before the socket exists, so that warnings
        // logged during the rest of the start-up are there when the test asks for them.
        s_previousHandler = qInstallMessageHandler(recordingMessageHandler);
        m_handlerInstalled = true;
        return true;
    }

    void allPluginsInitialized() override { }

    bool initializeLater() override
    {
        // Without the variable no socket is created, and the driver does nothing beyond recording
        // warnings.
        const QString server = qEnvironmentVariable(DriverProtocol::serverVariable);
        if (server.isEmpty())
            return false;
        // The signals are connected before the connection is made, so that a request arriving
        // right after it is not missed.
        m_socket = new QLocalSocket(this);
        connect(m_socket, &QLocalSocket::readyRead, this, &TestDriverPlugin::readRequests);
        // A test that went away without closing the program must not leave it running.
        m_exitOnDisconnect = connect(
            m_socket, &QLocalSocket::disconnected, qApp, [] { QCoreApplication::exit(99); });
        // Connecting is asynchronous; the wait below blocks the start-up for at most ten seconds.
        m_socket->connectToServer(server);
        if (!m_socket->waitForConnected(10000)) {
            qWarning("test driver: cannot connect to %s: %s", qPrintable(server),
                qPrintable(m_socket->errorString()));
            return false;
        }
        // After the other plugins' own delayed steps have been queued.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Sent without being asked for. It carries "event" where a reply carries "serial",
                // which is how the two can be told apart.
                send(QJsonObject { { "event", "ready" } });
            },
            Qt::QueuedConnection);
        return true;
    }

    // In an orderly shutdown the socket also disconnects, at the latest when it is deleted.
    // Dropping the connection first keeps that from ending the program with exit code 99.
    int prepareShutdown() override
    {
        disconnect(m_exitOnDisconnect);
        return SynchronousShutdown;
    }

private:
    // Writes one JSON object per line. The compact form holds no raw line break, as those inside
    // strings are escaped, so the newline reliably ends the message. Before initializeLater() has
    // made the socket, the call does nothing.
    void send(const QJsonObject &o)
    {
        if (!m_socket)
            return;
        m_socket->write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        // Pushes the data out now instead of at the next turn of the event loop, so a reply is on
        // its way before the action posted behind it starts.
        m_socket->flush();
    }

    void readRequests()
    {
        // One readyRead may cover several requests, hence the loop. An incomplete line stays in
        // the socket's buffer until its rest arrives.
        while (m_socket->canReadLine()) {
            const QByteArray line = m_socket->readLine();
            // Posted, so that the action of an earlier request runs before this one.
            QMetaObject::invokeMethod(
                this, [this, line] { handle(line); }, Qt::QueuedConnection);
        }
    }

    // Runs fn next in the posted event queue.
    void later(std::function<void()> fn)
    {
        // The caller has returned by the time fn runs, and what it pointed to may be deleted by
        // then. The callers therefore capture a QPointer and test it inside fn.
        QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
    }

    void handle(const QByteArray &line)
    {
        QJsonParseError parseError;
        // A line that is not a JSON object gives an empty request. run() then rejects its empty
        // command as unknown, so the test still gets a failure reply, though one without a serial.
        const QJsonObject request = QJsonDocument::fromJson(line, &parseError).object();
        QJsonObject reply;
        reply.insert(QLatin1String("serial"), request.value(QLatin1String("serial")));
        Failure failure;
        const QJsonValue value = run(request, &failure);
        // The failure text decides, not the value: null is a proper answer too, for instance to
        // "modalDialog" when no dialog is open.
        if (failure.text.isEmpty()) {
            reply.insert(QLatin1String("ok"), true);
            reply.insert(QLatin1String("value"), value);
        } else {
            reply.insert(QLatin1String("ok"), false);
            reply.insert(QLatin1String("error"), failure.text);
        }
        send(reply);
    }

    // Dispatches on the command name. For an action, the returned true means that the action was
    // accepted, not that it has already taken effect; a test that depends on the effect has to
    // look for it with a further request.
    QJsonValue run(const QJsonObject &r, Failure *failure)
    {
        const QString command = r.value(QLatin1String("command")).toString();
        // Sets the failure and yields the null value, so a branch can fail in a single return
        // statement.
        auto fail = [failure](const QString &text) {
            failure->text = text;
            return QJsonValue();
        };

        if (command == QLatin1String("ping"))
            return true;
        if (command == QLatin1String("windows")) {
            QJsonArray list;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible())
                    list.append(describe(w, false));
            }
            return list;
        }
        if (command == QLatin1String("tree")) {
            // With a locator the reply is a single object, the subtree of that widget. Without one
            // it is an array with a tree for each visible top-level window.
            if (r.contains(QLatin1String("locator"))) {
                QWidget *w = locate(r.value(QLatin1String("locator")).toObject(), failure);
                return w ? QJsonValue(describe(w, true)) : QJsonValue();
            }
            QJsonArray list;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible())
                    list.append(describe(w, true));
            }
            return list;
        }
        if (command == QLatin1String("find")) {
            QJsonArray list;
            // In contrast to locate(), finding nothing is a success here and gives an empty list.
            // A window scope that does not exist still fails.
            for (QWidget *w : candidates(r.value(QLatin1String("locator")).toObject(), failure))
                list.append(describe(w, false));
            return list;
        }
        if (command == QLatin1String("describe")) {
            QWidget *w = locate(r.value(QLatin1String("locator")).toObject(), failure);
            return w ? QJsonValue(describe(w, false)) : QJsonValue();
        }
        if (command == QLatin1String("property")) {
            QWidget *w = locate(r.value(QLatin1String("locator")).toObject(), failure);
            if (!w)
                return QJsonValue();
            const QByteArray name = r.value(QLatin1String("name")).toString().toUtf8();
            // Looked up by name at run time, so dynamic properties are found as well as declared
            // ones. An invalid variant means that the widget has neither.
            const QVariant v = w->property(name.constData());
            if (!v.isValid())
                return fail(
                    QStringLiteral("%1 has no property \"%2\"")
                        .arg(QLatin1String(w->metaObject()->className()), QString::fromUtf8(name)));
            return toJson(v);
        }
        if (command == QLatin1String("itemTexts")) {
            // The cast passes a null pointer through, so a failed locate() and a widget of the
            // wrong class both end in the test below. A text already set by locate() is kept, as
            // it says more than "not an item view".
            auto view = qobject_cast<QAbstractItemView *>(
                locate(r.value(QLatin1String("locator")).toObject(), failure));
            if (!view)
                return failure->text.isEmpty() ? fail(QLatin1String("not an item view"))
                                               : QJsonValue();
            QJsonArray rows;
            collectRows(view->model(), QModelIndex(), QStringList(), &rows);
            return rows;
        }
        if (command == QLatin1String("selectItem"))
            return selectItem(r, failure);
        if (command == QLatin1String("selectTab"))
            return selectTab(r, failure);
        if (command == QLatin1String("resize")) {
            QWidget *w = locate(r.value(QLatin1String("locator")).toObject(), failure);
            if (!w)
                return QJsonValue();
            const QJsonArray size = r.value(QLatin1String("size")).toArray();
            // What the window manager does when the user drags the frame.
            w->window()->resize(size.at(0).toInt(), size.at(1).toInt());
            return true;
        }
        if (command == QLatin1String("click")) {
            QWidget *w = locate(r.value(QLatin1String("locator")).toObject(), failure);
            if (!w)
                return QJsonValue();
            // A disabled widget ignores mouse input, so without this test the request would be
            // reported as done while nothing happened.
            if (!w->isEnabled())
                return fail(QLatin1String("the widget is disabled"));
            // An optional point in the widget; negative coordinates count from the right or
            // bottom edge.
            const bool atPoint = r.contains(QLatin1String("x")) && r.contains(QLatin1String("y"));
            const int x = r.value(QLatin1String("x")).toInt();
            const int y = r.value(QLatin1String("y")).toInt();
            // The widget can be deleted between the reply and the posted click. The guarded
            // pointer then reads as null, and the step is dropped.
            QPointer<QWidget> target(w);
            later([target, atPoint, x, y] {
                activateWindowIfNone();
                if (!target)
                    return;
                QPoint pos = target->rect().center();
                // The size is read when the click happens, not when it is requested. In a widget
                // 200 wide, x = -5 means 200 - 5 = 195.
                if (atPoint)
                    pos = QPoint(x < 0 ? target->width() + x : x, y < 0 ? target->height() + y : y);
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
            });
            return true;
        }
        if (command == QLatin1String("contextMenu")) {
            QWidget *w = locate(r.value(QLatin1String("locator")).toObject(), failure);
            if (!w)
                return QJsonValue();
            QPointer<QWidget> target(w);
            // The presence of "x" alone chooses the branch. Without it, the widget named by the
            // locator gets the request itself, with no mouse press before it.
            if (!r.contains(QLatin1String("x"))) {
                // What a right click in the middle of the widget hands it.
                later([target] {
                    activateWindowIfNone();
                    if (!target)
                        return;
                    const QPoint pos = target->rect().center();
                    QContextMenuEvent event(
                        QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
                    QApplication::sendEvent(target, &event);
                });
                return true;
            }
            const int x = r.value(QLatin1String("x")).toInt();
            const int y = r.value(QLatin1String("y")).toInt();
            later([target, x, y] {
                activateWindowIfNone();
                if (!target)
                    return;
                // What the window system makes of a right click: the button, then the request,
                // both to the widget under the mouse (a view's viewport), from which the request
                // travels up to whoever handles it.
                QPoint pos(x < 0 ? target->width() + x : x, y < 0 ? target->height() + y : y);
                QWidget *receiver = target;
                // childAt() returns the innermost visible child at the point, and the position has
                // to be converted into that child's coordinates. With a viewport placed at (1, 1)
                // in its view, the point (20, 30) of the view is (19, 29) in the viewport.
                if (QWidget *child = target->childAt(pos)) {
                    pos = child->mapFrom(target, pos);
                    receiver = child;
                }
                QTest::mouseClick(receiver, Qt::RightButton, Qt::NoModifier, pos);
                QContextMenuEvent event(QContextMenuEvent::Mouse, pos, receiver->mapToGlobal(pos));
                QApplication::sendEvent(receiver, &event);
            });
            return true;
        }
        if (command == QLatin1String("popupItems")) {
            // The cast gives null both when no pop-up is open and when the open one is not a menu,
            // such as the list of a combo box.
            auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return fail(QLatin1String("no pop-up menu is open"));
            QJsonArray list;
            for (QAction *a : menu->actions())
                list.append(describeAction(a));
            return list;
        }
        // Two ways to pick the same item, with shared checks: "clickPopupItem" uses the mouse and
        // "choosePopupItem" the keyboard. The item must match the visible text exactly, without
        // mnemonic marks.
        if (command == QLatin1String("clickPopupItem")
            || command == QLatin1String("choosePopupItem")) {
            auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return fail(QLatin1String("no pop-up menu is open"));
            const QString text = r.value(QLatin1String("text")).toString();
            QAction *found = nullptr;
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator() && visibleText(action->text()) == text)
                    found = action;
            }
            if (!found)
                return fail(QStringLiteral("the menu has no item \"%1\"").arg(text));
            if (!found->isEnabled())
                return fail(QStringLiteral("the item \"%1\" is disabled").arg(text));
            QPointer<QMenu> target(menu);
            if (command == QLatin1String("choosePopupItem")) {
                // Highlighted, then Return: as the user picks it with the keyboard.
                QPointer<QAction> action(found);
                later([target, action] {
                    if (!target || !action)
                        return;
                    target->setActiveAction(action);
                    QTest::keyClick(target, Qt::Key_Return);
                });
                return true;
            }
            // The rectangle is in the menu's own coordinates, which are the ones mouseClick()
            // takes. It is read now, while the menu is known to be open.
            const QPoint where = menu->actionGeometry(found).center();
            later([target, where] {
                if (target)
                    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, where);
            });
            return true;
        }
        if (command == QLatin1String("drag")) {
            QWidget *w = locate(r.value(QLatin1String("locator")).toObject(), failure);
            if (!w)
                return QJsonValue();
            // The whole distance of the drag, from the centre of the widget; a missing part counts
            // as 0.
            const QPoint offset(r.value(QLatin1String("dx")).toInt(),
                r.value(QLatin1String("dy")).toInt());
            QPointer<QWidget> target(w);
            later([target, offset] {
                activateWindowIfNone();
                if (!target)
                    return;
                // The button stays held through the moves, in steps as a hand moves. The points
                // are fixed on the screen: the widget may move under the mouse (a handle does).
                const QPoint start = target->mapToGlobal(target->rect().center());
                const auto send = [&target](QEvent::Type type, const QPoint &global,
                                      Qt::MouseButton button, Qt::MouseButtons buttons) {
                    // The local position is worked out afresh for each event. If the widget has
                    // moved 10 pixels to the right since the press, the same screen point lies 10
                    // pixels further left within it.
                    QMouseEvent event(type, target->mapFromGlobal(global), global, button,
                        buttons, Qt::NoModifier);
                    QApplication::sendEvent(target, &event);
                };
                // The two button arguments follow Qt's convention: first the button that caused
                // the event, then those held after it. Hence a move names no button but holds the
                // left one, and the release names the left one and holds none.
                send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
                // An offset of (40, -8) gives moves to (10, -2), (20, -4), (30, -6) and (40, -8)
                // from the start, so the last move already reaches the release point. The target
                // is tested again before each step because handling a move may delete it.
                for (int step = 1; step <= 4 && target; ++step)
                    send(QEvent::MouseMove, start + offset * step / 4, Qt::NoButton,
                        Qt::LeftButton);
                if (target)
                    send(QEvent::MouseButtonRelease, start + offset, Qt::LeftButton,
                        Qt::NoButton);
            });
            return true;
        }
        if (command == QLatin1String("setFocus")) {
            QWidget *w = locate(r.value(QLatin1String("locator")).toObject(), failure);
            if (!w)
                return QJsonValue();
            // Keyboard input reaches a focus widget only in the active window, so the window is
            // activated first. Both calls are made at once, not posted.
            w->activateWindow();
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (command == QLatin1String("keys")) {
            // A sequence can hold several combinations, each handled as its own step: "Ctrl+K,
            // Ctrl+O" presses Ctrl+K and then Ctrl+O.
            const QKeySequence keys = QKeySequence::fromString(
                r.value(QLatin1String("keys")).toString(), QKeySequence::PortableText);
            if (keys.isEmpty())
                return fail(QLatin1String("no keys given"));
            // One posted step per key: a key may move the focus or open a dialog, and the next
            // key goes wherever the focus is then.
            for (int i = 0; i < keys.count(); ++i) {
                // Key and modifiers are packed into one integer. Ctrl+S is 0x04000053: the part
                // outside the modifier mask is 0x53, the key S, and the part inside it is
                // 0x04000000, the Ctrl modifier.
                const int combination = keys[i];
                later([this, combination] {
                    QTest::keyClick(keyTarget(), Qt::Key(combination & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(combination & Qt::KeyboardModifierMask));
                });
            }
            return true;
        }
        if (command == QLatin1String("type")) {
            const QString text = r.value(QLatin1String("text")).toString();
            // The target is chosen once, when the step runs, and receives the whole text. Use
            // "keys" where a key press is expected to move the focus.
            later([this, text] { QTest::keyClicks(keyTarget(), text); });
            return true;
        }
        if (command == QLatin1String("focusWidget")) {
            QWidget *w = QApplication::focusWidget();
            return w ? QJsonValue(describe(w, false)) : QJsonValue();
        }
        if (command == QLatin1String("menu"))
            return menuItems(r.value(QLatin1String("path")).toString(), failure);
        if (command == QLatin1String("triggerMenu"))
            return triggerMenu(r.value(QLatin1String("path")).toString(), failure);
        if (command == QLatin1String("command"))
            return describeCommand(r.value(QLatin1String("id")).toString(), failure);
        if (command == QLatin1String("triggerCommand")) {
            const QString id = r.value(QLatin1String("id")).toString();
            Core::Command *cmd = Core::ActionManager::command(Core::Id(id));
            // An id that is not registered and a command that has no action are reported alike,
            // since neither can be triggered.
            if (!cmd || !cmd->action())
                return fail(QStringLiteral("no command \"%1\"").arg(id));
            // trigger() has no effect on a disabled action, so the state is checked here, where it
            // can still be reported.
            if (!cmd->action()->isEnabled())
                return fail(QStringLiteral("the command \"%1\" is disabled").arg(id));
            QPointer<QAction> a(cmd->action());
            later([a] {
                if (a)
                    a->trigger();
            });
            return true;
        }
        if (command == QLatin1String("currentMode")) {
            Core::IMode *mode = Core::ModeManager::currentMode();
            return mode ? mode->id().toString() : QString();
        }
        if (command == QLatin1String("modalDialog")) {
            // No open dialog is an answer, not a failure, so a test can repeat this request until
            // a dialog appears.
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return QJsonValue();
            QJsonObject o = describe(w, false);
            // Replaces the "text" written by describe(), which has been through visibleText(). The
            // message is sent as it was set, with its ampersands.
            if (auto box = qobject_cast<QMessageBox *>(w)) {
                o.insert(QLatin1String("text"), box->text());
                o.insert(QLatin1String("informativeText"), box->informativeText());
                o.insert(QLatin1String("detailedText"), box->detailedText());
            }
            return o;
        }
        if (command == QLatin1String("answerDialog"))
            return answerDialog(r.value(QLatin1String("button")).toString(), failure);
        if (command == QLatin1String("close")) {
            QWidget *w = r.contains(QLatin1String("locator"))
                ? locate(r.value(QLatin1String("locator")).toObject(), failure)
                : Core::ICore::mainWindow();
            // The failure text is still empty here only if no locator was given and there is no
            // main window.
            if (!w)
                return failure->text.isEmpty() ? fail(QLatin1String("no main window"))
                                               : QJsonValue();
            QPointer<QWidget> target(w);
            // Closing may bring up a question about unsaved work, or be refused. The step is
            // posted so that the reply does not wait for that.
            later([target] {
                if (target)
                    target->close();
            });
            return true;
        }
        if (command == QLatin1String("objects")) {
            // The class names of the plugin manager's object pool, in pool order.
            QJsonArray classes;
            for (QObject *object : Modulix::PluginManager::allObjects())
                classes.append(QLatin1String(object->metaObject()->className()));
            return classes;
        }
        if (command == QLatin1String("warnings")) {
            // Copying and clearing happen under one lock. A warning logged by another thread
            // meanwhile lands either in this answer or in the next one, and is not lost between
            // the two.
            QMutexLocker lock(&s_warningsMutex);
            const QStringList warnings = s_warnings;
            if (r.value(QLatin1String("clear")).toBool())
                s_warnings.clear();
            return QJsonArray::fromStringList(warnings);
        }
        return fail(QStringLiteral("unknown request \"%1\"").arg(command));
    }

    // Stands in for the window manager, which the offscreen platform lacks: when a window has
    // gone (a dialog closed) and none is active, the modal dialog still open, else the main
    // window, becomes active again, so that its shortcuts and focus work as on a desktop.
    static void activateWindowIfNone()
    {
        // Leaves an existing active window alone, so the posted steps can call this freely before
        // they send input.
        if (QApplication::activeWindow())
            return;
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            w = Core::ICore::mainWindow();
        // A hidden window, such as the main window after it was closed, is not made active.
        if (w && w->isVisible())
            QApplication::setActiveWindow(w);
    }

    // Where a key press goes: the focused widget, else the active window.
    static QWidget *keyTarget()
    {
        // Has to be called inside the posted step, not when the request arrives, because an
        // earlier step may have changed the focus or the active window.
        activateWindowIfNone();
        if (QWidget *w = QApplication::focusWidget())
            return w;
        if (QWidget *w = QApplication::activeWindow())
            return w;
        return Core::ICore::mainWindow();
    }

    // Turns the locator's "window" value into the widgets where a search starts. The value is
    // required: a locator without it fails as an unknown window with an empty name. An empty
    // result comes with a failure text.
    static QList<QWidget *> windowsFor(const QString &scope, Failure *failure)
    {
        QList<QWidget *> result;
        if (scope == QLatin1String("main")) {
            result << Core::ICore::mainWindow();
        } else if (scope == QLatin1String("modal")) {
            result << QApplication::activeModalWidget();
        } else if (scope == QLatin1String("active")) {
            result << QApplication::activeWindow();
        } else if (scope == QLatin1String("popup")) {
            result << QApplication::activePopupWidget();
        } else if (scope == QLatin1String("focus")) {
            // This is the focused widget itself, not its window, so the search covers just that
            // widget and what lies inside it.
            result << QApplication::focusWidget();
        } else if (scope == QLatin1String("any")) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible())
                    result << w;
            }
        } else {
            failure->text = QStringLiteral("unknown window \"%1\"").arg(scope);
            return result;
        }
        // The single scopes append whatever the application returns, which is null when there is
        // no such window. Removing the nulls here lets collect() use its pointers unchecked.
        result.removeAll(nullptr);
        if (result.isEmpty())
            failure->text = QStringLiteral("there is no %1 window").arg(scope);
        return result;
    }

    // The given criteria must all hold, and one that is absent excludes nothing. A locator with
    // nothing but a window therefore matches that window and its visible descendants.
    static bool matches(QWidget *w, const QJsonObject &l)
    {
        const QString cls = l.value(QLatin1String("class")).toString();
        // Base classes count: "QAbstractButton" also finds a QPushButton. An empty class is
        // treated as not given.
        if (!cls.isEmpty() && !w->inherits(cls.toLatin1().constData()))
            return false;
        const QJsonValue name = l.value(QLatin1String("name"));
        // An empty name is a real criterion, unlike an empty class: it matches widgets that have
        // no object name.
        if (name.isString() && w->objectName() != name.toString())
            return false;
        const QJsonValue text = l.value(QLatin1String("text"));
        if (text.isString() && visibleText(widgetText(w)) != text.toString())
            return false;
        const QJsonValue within = l.value(QLatin1String("within"));
        if (within.isString()) {
            // Starts at the parent, so a widget does not count as being within itself. Any
            // ancestor with that name will do, however far up.
            QWidget *p = w->parentWidget();
            while (p && p->objectName() != within.toString())
                p = p->parentWidget();
            if (!p)
                return false;
        }
        // Setting "hidden" admits invisible widgets in addition to the visible ones; it does not
        // select the invisible ones alone. A widget also counts as invisible when one of its
        // ancestors is hidden.
        if (!l.value(QLatin1String("hidden")).toBool() && !w->isVisible())
            return false;
        return true;
    }

    // Lists a widget before its children, and siblings in the order of children(). The "index" of
    // a locator counts in this order. The children are searched even if the widget itself does not
    // match.
    static void collect(QWidget *w, const QJsonObject &l, QList<QWidget *> *out)
    {
        if (matches(w, l))
            out->append(w);
        for (QObject *child : w->children()) {
            auto cw = qobject_cast<QWidget *>(child);
            if (cw && !cw->isWindow())
                collect(cw, l, out);
        }
    }

    static QList<QWidget *> candidates(const QJsonObject &l, Failure *failure)
    {
        QList<QWidget *> result;
        // With the scope "any" a dialog is searched once, as a top-level window of its own,
        // because collect() does not descend into child windows.
        for (QWidget *window : windowsFor(l.value(QLatin1String("window")).toString(), failure))
            collect(window, l, &result);
        return result;
    }

    static QWidget *locate(const QJsonObject &l, Failure *failure)
    {
        const QList<QWidget *> found = candidates(l, failure);
        // A missing or unknown window is reported as such; going on would replace its text with
        // the vaguer "no widget matches".
        if (!failure->text.isEmpty())
            return nullptr;
        // Without an index this is 0, so the first match is taken and further matches are not an
        // error. With two matches, index 2 is out of range and the failure says "(2 found)".
        const int index = l.value(QLatin1String("index")).toInt();
        if (index < 0 || index >= found.size()) {
            failure->text
                = QStringLiteral("no widget matches %1 (%2 found)")
                      .arg(QString::fromUtf8(QJsonDocument(l).toJson(QJsonDocument::Compact)))
                      .arg(found.size());
            return nullptr;
        }
        return found.at(index);
    }

    // Flattens the model into a list, each row followed by its descendants. A row "main.cpp" below
    // "src" gets the path ["src", "main.cpp"]. The rows are those the model reports now; nothing
    // is asked to load more.
    static void collectRows(const QAbstractItemModel *model, const QModelIndex &parent,
        const QStringList &path, QJsonArray *rows)
    {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            QJsonArray columns;
            for (int column = 0; column < model->columnCount(parent); ++column)
                columns.append(model->index(row, column, parent).data().toString());
            // Paths are built from column 0, and the children are looked up below it too, as is
            // usual for Qt's tree models.
            const QModelIndex first = model->index(row, 0, parent);
            const QStringList itemPath = path + QStringList(first.data().toString());
            rows->append(QJsonObject {
                { "path", QJsonArray::fromStringList(itemPath) }, { "columns", columns } });
            collectRows(model, first, itemPath, rows);
        }
    }

    // Searches depth first for the exact text, so a match among a row's children is found before
    // one in a later sibling of that row.
    static QModelIndex findItem(
        const QAbstractItemModel *model, const QModelIndex &parent, const QString &text, int column)
    {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, column, parent);
            if (index.data().toString() == text)
                return index;
            // The text is compared in the requested column, but the search descends through column
            // 0, where the children hang.
            const QModelIndex found = findItem(model, model->index(row, 0, parent), text, column);
            if (found.isValid())
                return found;
        }
        return QModelIndex();
    }

    QJsonValue selectItem(const QJsonObject &r, Failure *failure)
    {
        auto view = qobject_cast<QAbstractItemView *>(
            locate(r.value(QLatin1String("locator")).toObject(), failure));
        if (!view) {
            if (failure->text.isEmpty())
                failure->text = QLatin1String("not an item view");
            return QJsonValue();
        }
        const QString text = r.value(QLatin1String("text")).toString();
        const int column = r.value(QLatin1String("column")).toInt();
        const QModelIndex index = findItem(view->model(), QModelIndex(), text, column);
        if (!index.isValid()) {
            failure->text = QStringLiteral("no item \"%1\" in column %2").arg(text).arg(column);
            return QJsonValue();
        }
        // An item below a collapsed parent has no place on the screen, so its ancestors are
        // expanded first. The item itself stays as it is.
        if (auto tree = qobject_cast<QTreeView *>(view)) {
            for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
                tree->expand(p);
        }
        view->scrollTo(index);
        // Must be read after expanding and scrolling, since both move the item. The rectangle is
        // in viewport coordinates, which is why the click below goes to the viewport and not to
        // the view.
        const QRect rect = view->visualRect(index);
        // An item in a hidden row or column has no rectangle even now, and a click would hit
        // something else or nothing.
        if (rect.isEmpty()) {
            failure->text = QStringLiteral("the item \"%1\" is not shown").arg(text);
            return QJsonValue();
        }
        // A real click, so that the view's own selection handling runs; later, like every
        // action, in case the click opens a dialog.
        QPointer<QWidget> viewport(view->viewport());
        later([viewport, rect] {
            if (viewport)
                QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, rect.center());
        });
        return true;
    }

    QJsonValue selectTab(const QJsonObject &r, Failure *failure)
    {
        QWidget *w = locate(r.value(QLatin1String("locator")).toObject(), failure);
        if (!w)
            return QJsonValue();
        // Accepts a tab bar directly or a tab widget, whose bar is then used. For a widget that is
        // neither, the pointer stays null.
        QTabBar *bar = qobject_cast<QTabBar *>(w);
        if (auto tabWidget = qobject_cast<QTabWidget *>(w))
            bar = tabWidget->tabBar();
        if (!bar) {
            failure->text = QLatin1String("neither a tab widget nor a tab bar");
            return QJsonValue();
        }
        const QString text = r.value(QLatin1String("text")).toString();
        QStringList texts;
        for (int i = 0; i < bar->count(); ++i) {
            if (visibleText(bar->tabText(i)) == text) {
                QPointer<QTabBar> tabs(bar);
                // In the tab bar's own coordinates, like the click that uses it.
                const QPoint where = bar->tabRect(i).center();
                later([tabs, where] {
                    if (tabs)
                        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, where);
                });
                return true;
            }
            // Collected for the failure message, which then names the tabs there are.
            texts << visibleText(bar->tabText(i));
        }
        failure->text = QStringLiteral("no tab \"%1\" (there are: %2)")
                            .arg(text, texts.join(QLatin1String(", ")));
        return QJsonValue();
    }

    static QMenuBar *menuBar()
    {
        QMainWindow *mw = Core::ICore::mainWindow();
        return mw ? mw->menuBar() : nullptr;
    }

    // Walks "File/Recent Files" through the menu bar as a user opens the menus (each menu
    // announces aboutToShow, which fills or updates it). Returns the last action reached.
    static QAction *walkMenus(const QString &path, Failure *failure)
    {
        // No menu is really opened on the screen; the menus only emit the signals they would emit
        // when shown. A slash in the path separates levels.
        QMenuBar *bar = menuBar();
        if (!bar) {
            failure->text = QLatin1String("the main window has no menu bar");
            return nullptr;
        }
        QList<QAction *> actions = bar->actions();
        QAction *found = nullptr;
        const QStringList parts = path.split(QLatin1Char('/'));
        for (int i = 0; i < parts.size(); ++i) {
            found = nullptr;
            // Blanks at the ends are not read: "Close " (no document named) is "Close".
            for (QAction *a : actions) {
                // Hidden items and separators are passed over, since a user could not pick them.
                // Of several items with the same text the first one is taken.
                if (!a->isSeparator() && a->isVisible()
                    && visibleText(a->text()).trimmed() == parts.at(i)) {
                    found = a;
                    break;
                }
            }
            if (!found) {
                QStringList texts;
                for (QAction *a : actions) {
                    if (!a->isSeparator() && a->isVisible())
                        texts << visibleText(a->text());
                }
                failure->text = QStringLiteral("no visible menu item \"%1\" (there are: %2)")
                                    .arg(parts.mid(0, i + 1).join(QLatin1Char('/')),
                                        texts.join(QLatin1String(", ")));
                return nullptr;
            }
            if (QMenu *menu = found->menu()) {
                // The listeners of this signal may rebuild the menu, so its actions must be read
                // after it and not before. The matching aboutToHide follows, so that listeners see
                // a complete opening and closing.
                emit menu->aboutToShow();
                actions = menu->actions();
                emit menu->aboutToHide();
            } else if (i + 1 < parts.size()) {
                // An item without a submenu may only be the last part of the path. If "Open" is a
                // plain item, "File/Open/Recent" fails with "File/Open" is no menu.
                failure->text = QStringLiteral("\"%1\" is no menu")
                                    .arg(parts.mid(0, i + 1).join(QLatin1Char('/')));
                return nullptr;
            }
        }
        return found;
    }

    QJsonValue menuItems(const QString &path, Failure *failure)
    {
        QList<QAction *> actions;
        // An empty path lists the menu bar itself, and gives an empty list rather than a failure
        // if there is no menu bar.
        if (path.isEmpty()) {
            if (QMenuBar *bar = menuBar())
                actions = bar->actions();
        } else {
            QAction *a = walkMenus(path, failure);
            if (!a)
                return QJsonValue();
            if (!a->menu()) {
                failure->text = QStringLiteral("\"%1\" is no menu").arg(path);
                return QJsonValue();
            }
            // walkMenus() has already announced this menu but returns only its action, so the menu
            // is announced again around the reading of its items. Hidden items are listed as well,
            // with their state.
            emit a->menu()->aboutToShow();
            actions = a->menu()->actions();
            emit a->menu()->aboutToHide();
        }
        QJsonArray list;
        for (QAction *a : actions)
            list.append(describeAction(a));
        return list;
    }

    QJsonValue triggerMenu(const QString &path, Failure *failure)
    {
        // The walk lets each menu update itself, so the enabled state checked below is the one a
        // user would find on opening it.
        QAction *a = walkMenus(path, failure);
        if (!a)
            return QJsonValue();
        if (a->menu()) {
            failure->text = QStringLiteral("\"%1\" is a menu, not an item").arg(path);
            return QJsonValue();
        }
        if (!a->isEnabled()) {
            failure->text = QStringLiteral("the menu item \"%1\" is disabled").arg(path);
            return QJsonValue();
        }
        // A menu that is rebuilt before the step runs may delete its old actions; the guarded
        // pointer turns that into a step that does nothing.
        QPointer<QAction> action(a);
        later([action] {
            if (action)
                action->trigger();
        });
        return true;
    }

    static QJsonValue describeCommand(const QString &id, Failure *failure)
    {
        Core::Command *cmd = Core::ActionManager::command(Core::Id(id));
        if (!cmd) {
            failure->text = QStringLiteral("no command \"%1\"").arg(id);
            return QJsonValue();
        }
        QJsonObject o;
        o.insert(QLatin1String("id"), cmd->id().toString());
        // Both the current and the default shortcut are given, so a test can see whether the user
        // settings changed it.
        o.insert(
            QLatin1String("keySequence"), cmd->keySequence().toString(QKeySequence::PortableText));
        o.insert(QLatin1String("defaultKeySequence"),
            cmd->defaultKeySequence().toString(QKeySequence::PortableText));
        o.insert(QLatin1String("active"), cmd->isActive());
        // For a command without an action these three keys are left out, and the request still
        // succeeds.
        if (QAction *a = cmd->action()) {
            o.insert(QLatin1String("text"), visibleText(a->text()));
            o.insert(QLatin1String("enabled"), a->isEnabled());
            o.insert(QLatin1String("visible"), a->isVisible());
        }
        return o;
    }

    QJsonValue answerDialog(const QString &button, Failure *failure)
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            failure->text = QLatin1String("no modal dialog is open");
            return QJsonValue();
        }
        QAbstractButton *target = nullptr;
        // A standard button by its enum name ("Ok", "Cancel", "Save", ...), else by its text.
        const QMetaEnum standardButtons = QMetaEnum::fromType<QDialogButtonBox::StandardButtons>();
        bool isStandard = false;
        const int standard = standardButtons.keyToValue(button.toLatin1().constData(), &isStandard);
        if (isStandard) {
            // QMessageBox and QDialogButtonBox use the same values for the buttons they share
            // ("Ok" is 0x400 in both), so the number found in one enum serves for the other.
            if (auto box = qobject_cast<QMessageBox *>(dialog))
                target = box->button(QMessageBox::StandardButton(standard));
            for (QDialogButtonBox *bb : dialog->findChildren<QDialogButtonBox *>()) {
                if (!target)
                    target = bb->button(QDialogButtonBox::StandardButton(standard));
            }
        }
        // Also reached when the name is a standard one but the dialog has no such standard button.
        // A custom button labelled "Save" is then found by its text, the first visible one
        // winning.
        if (!target) {
            for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
                if (b->isVisible() && visibleText(b->text()) == button) {
                    target = b;
                    break;
                }
            }
        }
        if (!target) {
            failure->text = QStringLiteral("the dialog \"%1\" has no button \"%2\"")
                                .arg(dialog->windowTitle(), button);
            return QJsonValue();
        }
        // click() does nothing on a disabled button, so this is reported instead of being
        // accepted.
        if (!target->isEnabled()) {
            failure->text = QStringLiteral("the button \"%1\" is disabled").arg(button);
            return QJsonValue();
        }
        // The dialog may close by itself before the step runs and take its buttons with it.
        QPointer<QAbstractButton> b(target);
        later([b] {
            if (b)
                b->click();
        });
        return true;
    }

    // Null until initializeLater() creates it; owned by the plugin as its parent.
    QLocalSocket *m_socket = nullptr;
    // Kept so that prepareShutdown() can cut this one connection and leave the others working.
    QMetaObject::Connection m_exitOnDisconnect;
    bool m_handlerInstalled = false;
};

} // namespace Internal
} // namespace TestKit

MODULIX_EXPORT_PLUGIN(TestKit::Internal::TestDriverPlugin)

#include "testdriverplugin.moc"
