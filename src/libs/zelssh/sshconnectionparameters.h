#pragma once

#include "zelssh_global.h"

#include <QString>

namespace ZelSsh {

// Where and how an SSH connection is made.
class ZELSSH_EXPORT SshConnectionParameters
{
public:
    enum AuthenticationType { AuthenticationByPassword, AuthenticationByKey };

    SshConnectionParameters();

    QString host;
    quint16 port = 22;
    QString userName;
    AuthenticationType authenticationType = AuthenticationByKey;
    int timeout = 10; // seconds
};

} // namespace ZelSsh
