#include "sshconnectionparameters.h"

namespace ZelSsh {

SshConnectionParameters::SshConnectionParameters() = default;

} // namespace ZelSsh
