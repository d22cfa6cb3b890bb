#pragma once

#include "utils_global.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Utils {

// The answers of the question whether to reload a file that changed on disk.
enum ReloadPromptAnswer {
    ReloadCurrent = 0,
    ReloadAll = 1,
    ReloadSkipCurrent = 2,
    ReloadNone = 3
};

// Asks whether the changed file is to be reloaded; modified tells the user that reloading
// drops unsaved changes. Modal; Escape answers ReloadSkipCurrent.
UTILS_EXPORT ReloadPromptAnswer reloadPrompt(
    const QString &fileName, bool modified, QWidget *parent);

// The answers of the question what to do with a document whose file was removed.
enum FileDeletedPromptAnswer {
    FileDeletedClose = 0,
    FileDeletedSaveAs = 1,
    FileDeletedSave = 2
};

// Asks what to do with a document whose file was removed; triggerExternally tells whether the
// removal came from outside. Modal; Escape answers FileDeletedSave, which loses nothing.
UTILS_EXPORT FileDeletedPromptAnswer fileDeletedPrompt(
    const QString &fileName, bool triggerExternally, QWidget *parent);

} // namespace Utils
