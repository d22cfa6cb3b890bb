// What "keytool -list -v" prints, as the certificate list of the package signing reads it: the
// parse must end, and every row must answer its display and tool-tip texts.

#include "fuzzing.h"

#include <android/certificatesmodel.h>

using Android::Internal::CertificatesModel;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzzing::bytes(data, size);
    const CertificatesModel model(
        QString::fromLatin1(bytes.constData(), int(qstrnlen(bytes.constData(), bytes.size()))),
        nullptr);
    const int rows = model.rowCount();
    for (int row = 0; row <= rows; ++row) {
        const QModelIndex index = model.index(row);
        const bool valid = model.data(index, Qt::DisplayRole).isValid();
        if (valid != (row < rows))
            abort();
        model.data(index, Qt::ToolTipRole);
    }
    return 0;
}
