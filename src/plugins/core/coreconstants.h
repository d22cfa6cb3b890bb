#pragma once

namespace Core {
namespace Constants {

// Modes
const char MODE_EDIT[] = "Edit";
const char MODE_EDIT_TYPE[] = "Type.Edit";
const char MODE_DESIGN[] = "Design";
const char MODE_DESIGN_TYPE[] = "Type.Design";
const int P_MODE_EDIT = 90;
const int P_MODE_DESIGN = 89;

// Contexts
const char C_GLOBAL[] = "Global Context";
const char C_EDIT_MODE[] = "Core.EditMode";
const char C_DESIGN_MODE[] = "Core.DesignMode";
const char C_EDITORMANAGER[] = "Core.EditorManager";
const char C_NAVIGATION_PANE[] = "Core.NavigationPane";

// Options
const char SETTINGS_CATEGORY_CORE[] = "A.Core";
const char SETTINGS_ID_TOOLS[] = "C.ExternalTools";
const char SETTINGS_ID_MIMETYPES[] = "D.MimeTypes";

// Default groups of every action container
const char G_DEFAULT_ONE[] = "Veltranix.Group.Default.One";
const char G_DEFAULT_TWO[] = "Veltranix.Group.Default.Two";
const char G_DEFAULT_THREE[] = "Veltranix.Group.Default.Three";

// Modes
// The command of a mode's shortcut is this prefix followed by the mode's id.
const char MODE_COMMAND_PREFIX[] = "Veltranix.Mode.";

} // namespace Constants
} // namespace Core
