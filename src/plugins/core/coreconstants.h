#pragma once

namespace Core {
namespace Constants {

// The product version the application reports and the about dialog shows.
const char IDE_VERSION_LONG[] = "2.5.81";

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

// Default menus
const char MENU_BAR[] = "Veltranix.MenuBar";

const char M_FILE[] = "Veltranix.Menu.File";
const char M_FILE_RECENTFILES[] = "Veltranix.Menu.File.RecentFiles";
const char M_EDIT[] = "Veltranix.Menu.Edit";
const char M_TOOLS[] = "Veltranix.Menu.Tools";
const char M_WINDOW[] = "Veltranix.Menu.Window";
const char M_WINDOW_VIEWS[] = "Veltranix.Menu.Window.Views";
const char M_HELP[] = "Veltranix.Menu.Help";

// Groups of the menu bar
const char G_FILE[] = "Veltranix.Group.File";
const char G_EDIT[] = "Veltranix.Group.Edit";
const char G_VIEW[] = "Veltranix.Group.View";
const char G_TOOLS[] = "Veltranix.Group.Tools";
const char G_WINDOW[] = "Veltranix.Group.Window";
const char G_HELP[] = "Veltranix.Group.Help";

// File menu groups
const char G_FILE_NEW[] = "Veltranix.Group.File.New";
const char G_FILE_OPEN[] = "Veltranix.Group.File.Open";
const char G_FILE_PROJECT[] = "Veltranix.Group.File.Project";
const char G_FILE_SAVE[] = "Veltranix.Group.File.Save";
const char G_FILE_CLOSE[] = "Veltranix.Group.File.Close";
const char G_FILE_PRINT[] = "Veltranix.Group.File.Print";
const char G_FILE_OTHER[] = "Veltranix.Group.File.Other";

// Edit menu groups
const char G_EDIT_UNDOREDO[] = "Veltranix.Group.Edit.UndoRedo";
const char G_EDIT_COPYPASTE[] = "Veltranix.Group.Edit.CopyPaste";
const char G_EDIT_SELECTALL[] = "Veltranix.Group.Edit.SelectAll";
const char G_EDIT_ADVANCED[] = "Veltranix.Group.Edit.Advanced";
const char G_EDIT_FIND[] = "Veltranix.Group.Edit.Find";
const char G_EDIT_OTHER[] = "Veltranix.Group.Edit.Other";

// Tools menu groups
const char G_TOOLS_OPTIONS[] = "Veltranix.Group.Tools.Options";

// Window menu groups
const char G_WINDOW_SIZE[] = "Veltranix.Group.Window.Size";
const char G_WINDOW_VIEWS[] = "Veltranix.Group.Window.Views";
const char G_WINDOW_PANES[] = "Veltranix.Group.Window.Panes";
const char G_WINDOW_SPLIT[] = "Veltranix.Group.Window.Split";
const char G_WINDOW_NAVIGATE[] = "Veltranix.Group.Window.Navigate";
const char G_WINDOW_OTHER[] = "Veltranix.Group.Window.Other";

// Help menu groups
const char G_HELP_HELP[] = "Veltranix.Group.Help.Help";
const char G_HELP_ABOUT[] = "Veltranix.Group.Help.About";

// Commands
const char NEW[] = "Veltranix.New";
const char OPEN[] = "Veltranix.Open";
const char OPEN_WITH[] = "Veltranix.OpenWith";
const char SAVE[] = "Veltranix.Save";
const char SAVEAS[] = "Veltranix.SaveAs";
const char SAVEALL[] = "Veltranix.SaveAll";
const char PRINT[] = "Veltranix.Print";
const char EXIT[] = "Veltranix.Exit";
const char UNDO[] = "Veltranix.Undo";
const char REDO[] = "Veltranix.Redo";
const char CUT[] = "Veltranix.Cut";
const char COPY[] = "Veltranix.Copy";
const char PASTE[] = "Veltranix.Paste";
const char SELECTALL[] = "Veltranix.SelectAll";
const char GOTO[] = "Veltranix.Goto";
const char OPTIONS[] = "Veltranix.Options";
const char TOGGLE_SIDEBAR[] = "Veltranix.ToggleSidebar";
const char TOGGLE_FULLSCREEN[] = "Veltranix.ToggleFullScreen";
const char ABOUT_VELTRANIX[] = "Veltranix.AboutVeltranix";
const char ABOUT_PLUGINS[] = "Veltranix.AboutPlugins";
const char S_RETURNTOEDITOR[] = "Veltranix.ReturnToEditor";
// The one separator the main window registers itself; container separators are numbered.
const char HELP_SEP_ABOUT[] = "Veltranix.Help.Sep.About";

// Icons of the default commands
const char ICON_NEWFILE[] = ":/core/images/filenew.png";
const char ICON_OPENFILE[] = ":/core/images/fileopen.png";
const char ICON_SAVEFILE[] = ":/core/images/filesave.png";
const char ICON_UNDO[] = ":/core/images/undo.png";
const char ICON_REDO[] = ":/core/images/redo.png";
const char ICON_CUT[] = ":/core/images/editcut.png";
const char ICON_COPY[] = ":/core/images/editcopy.png";
const char ICON_PASTE[] = ":/core/images/editpaste.png";
const char ICON_TOGGLE_SIDEBAR[] = ":/core/images/sidebaricon.png";
// The product logo, the application's window icon and the about dialog's picture.
const char ICON_LOGO_128[] = ":/core/images/logo/128/veltranix.png";

} // namespace Constants
} // namespace Core
