#pragma once

// What the test side (VeltranixProcess) and the driver plugin loaded into the real program agree
// on. Both sides include this header; nothing else does.
//
// The test listens on a local socket and starts bin/veltranix with
//   VX_EXTRA_PLUGIN_PATHS  the directory of the driver plugin (read by the host program)
//   VX_TEST_DRIVER_SERVER  the name of the socket the driver connects to
// Once every plugin has started, the driver connects and sends {"event":"ready"}. Then each line
// the test sends is one request, a JSON object {"serial": n, "command": "...", ...arguments}, and
// the driver answers each with one line {"serial": n, "ok": true, "value": ...} or
// {"serial": n, "ok": false, "error": "..."}.
//
// Requests run one after the other, in the order they were sent, through the program's posted
// event queue. A request that acts on the program (a click, a key, a menu item) is answered as
// soon as its target was found; the action itself runs next in that queue, before any later
// request. An action that opens a modal dialog therefore does not block the driver: the following
// requests run inside the dialog's event loop and can inspect and answer it.

namespace TestKit {
namespace DriverProtocol {

constexpr char pluginPathsVariable[] = "VX_EXTRA_PLUGIN_PATHS";
constexpr char serverVariable[] = "VX_TEST_DRIVER_SERVER";

} // namespace DriverProtocol
} // namespace TestKit
