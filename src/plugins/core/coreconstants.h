#pragma once

namespace Core {
namespace Constants {

// Contexts
const char C_GLOBAL[] = "Global Context";

// Default groups of every action container
const char G_DEFAULT_ONE[] = "Veltranix.Group.Default.One";
const char G_DEFAULT_TWO[] = "Veltranix.Group.Default.Two";
const char G_DEFAULT_THREE[] = "Veltranix.Group.Default.Three";

// Modes
// The command of a mode's shortcut is this prefix followed by the mode's id.
const char MODE_COMMAND_PREFIX[] = "Veltranix.Mode.";

} // namespace Constants
} // namespace Core
