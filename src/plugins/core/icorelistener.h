#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

class IEditor;

// A pooled object that may veto the closing of an editor or of the whole main window.
// Listeners are asked in pool order; the first refusal wins.
class CORE_EXPORT ICoreListener : public QObject
{
    Q_OBJECT

public:
    explicit ICoreListener(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~ICoreListener() override = default;

    virtual bool editorAboutToClose(IEditor *editor)
    {
        Q_UNUSED(editor)
        return true;
    }
    virtual bool coreAboutToClose() { return true; }
};

} // namespace Core
