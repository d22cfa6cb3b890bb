// External tool descriptions: reading them under a few locales, and writing what was read,
// which must read back as the same tool.

#include "fuzzing.h"

#include <core/externaltool.h>

#include <memory>

using Core::Internal::ExternalTool;

namespace {
QString s_written;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzzing::initApplication(argc, argv);
    s_written = Fuzzing::scratchDirectory() + QLatin1String("/written.xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml = Fuzzing::bytes(data, size);
    const QString locales[] = { QString(), QStringLiteral("de_DE.UTF-8") };
    for (const QString &locale : locales) {
        QString error;
        std::unique_ptr<ExternalTool> tool(ExternalTool::fromXml(xml, &error, locale));
        if (!tool) {
            if (error.isEmpty()) {
                fprintf(stderr, "a rejected description has no error text\n");
                abort();
            }
            continue;
        }
        tool->setFileName(s_written);
        if (!tool->writeToFile(&error))
            continue; // texts that XML cannot carry (control characters) fail the writer
        std::unique_ptr<ExternalTool> back(ExternalTool::fromFile(s_written, &error));
        if (!back) {
            fprintf(stderr, "a written description does not read back: %s\n", qPrintable(error));
            abort();
        }
        if (!(*back == *tool)) {
            fprintf(stderr, "a written description reads back as another tool\n");
            abort();
        }
    }
    return 0;
}
