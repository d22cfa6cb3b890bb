#pragma once

#include "debugger_global.h"

#include <buildora/abi.h>
#include <zelssh/sshconnectionparameters.h>

#include <QStringList>

namespace Debugger {

enum DebuggerStartMode {
    NoStartMode = 0,
    StartInternal = 1,
    StartExternal = 2,
    AttachExternal = 3,
    AttachCrashedExternal = 4,
    AttachCore = 5,
    AttachToRemoteServer = 6, // a debug server that runs elsewhere
    AttachToRemoteProcess = 7,
    StartRemoteProcess = 8
};

enum DebuggerLanguage { AnyLanguage = 0x0, CppLanguage = 0x1, QmlLanguage = 0x2 };
Q_DECLARE_FLAGS(DebuggerLanguages, DebuggerLanguage)

// What a debug run is started with.
class DEBUGGER_EXPORT DebuggerStartParameters
{
public:
    DebuggerStartParameters();

    DebuggerStartMode startMode = NoStartMode;
    // The remote side must be set up (requestRemoteSetup) before the debugger attaches.
    bool requestRemoteSetup = false;
    QString displayName;
    DebuggerLanguages languages = AnyLanguage;
    QString sysRoot;
    QString debuggerCommand;
    Buildora::Abi toolChainAbi;
    QString dumperLibrary;
    QString executable;
    QString remoteChannel;
    // Set with C++ debugging of a remote server: the server's executable is taken from the host.
    bool useServerStartScript = false;
    QStringList solibSearchPath;
    QString qmlServerAddress = QLatin1String("127.0.0.1");
    quint16 qmlServerPort = 0;
    QString projectSourceDirectory;
    QStringList projectSourceFiles;
    QString projectBuildDirectory;
    ZelSsh::SshConnectionParameters connParams;
};

} // namespace Debugger

Q_DECLARE_OPERATORS_FOR_FLAGS(Debugger::DebuggerLanguages)
