// The editor area's saved state ("EditorManagerV4": editor states, the open documents and the
// split layout), as read back from the session at start-up. A stream that is refused must leave
// the editor area as it was; a stream that is taken must write a state that reads back.

#include "fuzzing.h"

#include <corestarter.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/openeditorsmodel.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using Core::EditorManager;

namespace {
TestKit::CoreStarter *s_core = nullptr;

void clearEditorArea()
{
    EditorManager *em = EditorManager::instance();
    em->closeAllEditors(false);
    em->removeAllSplits();
    em->openedEditorsModel()->removeAllRestoredEditors();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Fuzzing::quietenMessages();
    int *appArgc = nullptr;
    char **appArgv = nullptr;
    Fuzzing::applicationArguments(argc, argv, &appArgc, &appArgv);
    new QApplication(*appArgc, appArgv); // lives for the whole process

    s_core = new TestKit::CoreStarter;
    QString error;
    if (!s_core->initialize(Fuzzing::scratchDirectory(), &error) || !s_core->finishStartup()) {
        fprintf(stderr, "the core did not start: %s\n", qPrintable(error));
        abort();
    }
    // A state may name any file that exists; a box about one that cannot be opened is answered
    // at once instead of waiting for a user.
    auto closer = new QTimer;
    QObject::connect(closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer->start(10);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EditorManager *em = EditorManager::instance();
    clearEditorArea();
    const QByteArray before = em->saveState();

    if (!em->restoreState(Fuzzing::bytes(data, size))) {
        if (em->saveState() != before) {
            fprintf(stderr, "a refused state changed the editor area\n");
            abort();
        }
        return 0;
    }
    const QByteArray taken = em->saveState();
    clearEditorArea();
    if (!em->restoreState(taken)) {
        fprintf(stderr, "a written state does not read back\n");
        abort();
    }
    return 0;
}
