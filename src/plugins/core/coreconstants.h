#pragma once

namespace Core {
namespace Constants {

// Contexts
const char C_GLOBAL[] = "Global Context";

// Default groups of every action container
const char G_DEFAULT_ONE[] = "Veltranix.Group.Default.One";
const char G_DEFAULT_TWO[] = "Veltranix.Group.Default.Two";
const char G_DEFAULT_THREE[] = "Veltranix.Group.Default.Three";

} // namespace Constants
} // namespace Core
