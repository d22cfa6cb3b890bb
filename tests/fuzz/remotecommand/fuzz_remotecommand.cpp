// The frames a second instance sends the running one over its local socket: any process of the
// user may connect and send anything. The input is the byte stream as it arrives; it is
// decoded frame by frame as the receiver does, and each decoded frame must survive a round trip.

#include "fuzzing.h"

#include <remotecommand.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray buffer = Fuzzing::bytes(data, size);
    for (;;) {
        QStringList options;
        QStringList arguments;
        int consumed = 0;
        bool malformed = false;
        if (!RemoteCommand::decode(buffer, &options, &arguments, &consumed, &malformed))
            break;
        if (consumed <= 0 || consumed > buffer.size()) {
            fprintf(stderr, "decode consumed %d of %d bytes\n", consumed, int(buffer.size()));
            abort();
        }
        QStringList options2;
        QStringList arguments2;
        int consumed2 = 0;
        bool malformed2 = false;
        const QByteArray again = RemoteCommand::encode(options, arguments);
        if (!RemoteCommand::decode(again, &options2, &arguments2, &consumed2, &malformed2)
            || options2 != options || arguments2 != arguments || consumed2 != again.size()) {
            fprintf(stderr, "a decoded frame does not survive encoding\n");
            abort();
        }
        buffer.remove(0, consumed);
    }
    return 0;
}
