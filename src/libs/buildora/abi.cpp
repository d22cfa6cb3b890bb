#include "abi.h"

#include <QStringList>

namespace Buildora {

Abi::Abi(Architecture architecture, OS os, OSFlavor osFlavor, BinaryFormat format,
    unsigned char wordWidth)
    : m_architecture(architecture)
    , m_os(os)
    , m_osFlavor(osFlavor)
    , m_binaryFormat(format)
    , m_wordWidth(wordWidth)
{
}

bool Abi::isValid() const
{
    return m_architecture != UnknownArchitecture && m_os != UnknownOS
        && m_osFlavor != UnknownFlavor && m_binaryFormat != UnknownFormat && m_wordWidth != 0;
}

bool Abi::operator==(const Abi &other) const
{
    return m_architecture == other.m_architecture && m_os == other.m_os
        && m_osFlavor == other.m_osFlavor && m_binaryFormat == other.m_binaryFormat
        && m_wordWidth == other.m_wordWidth;
}

QString Abi::toString() const
{
    return QStringList({ toString(m_architecture), toString(m_os), toString(m_osFlavor),
                           toString(m_binaryFormat), toString(int(m_wordWidth)) })
        .join(QLatin1Char('-'));
}

QString Abi::toString(Architecture architecture)
{
    switch (architecture) {
    case ArmArchitecture:
        return QStringLiteral("arm");
    case X86Architecture:
        return QStringLiteral("x86");
    case ItaniumArchitecture:
        return QStringLiteral("itanium");
    case MipsArchitecture:
        return QStringLiteral("mips");
    case PowerPCArchitecture:
        return QStringLiteral("ppc");
    case UnknownArchitecture:
        break;
    }
    return QStringLiteral("unknown");
}

QString Abi::toString(OS os)
{
    switch (os) {
    case BsdOS:
        return QStringLiteral("bsd");
    case LinuxOS:
        return QStringLiteral("linux");
    case MacOS:
        return QStringLiteral("macos");
    case UnixOS:
        return QStringLiteral("unix");
    case WindowsOS:
        return QStringLiteral("windows");
    case UnknownOS:
        break;
    }
    return QStringLiteral("unknown");
}

QString Abi::toString(OSFlavor osFlavor)
{
    switch (osFlavor) {
    case FreeBsdFlavor:
        return QStringLiteral("freebsd");
    case NetBsdFlavor:
        return QStringLiteral("netbsd");
    case OpenBsdFlavor:
        return QStringLiteral("openbsd");
    case GenericLinuxFlavor:
        return QStringLiteral("generic");
    case AndroidLinuxFlavor:
        return QStringLiteral("android");
    case GenericMacFlavor:
        return QStringLiteral("generic");
    case GenericUnixFlavor:
        return QStringLiteral("generic");
    case SolarisUnixFlavor:
        return QStringLiteral("solaris");
    case WindowsMsvc2005Flavor:
        return QStringLiteral("msvc2005");
    case WindowsMsvc2008Flavor:
        return QStringLiteral("msvc2008");
    case WindowsMsvc2010Flavor:
        return QStringLiteral("msvc2010");
    case WindowsMSysFlavor:
        return QStringLiteral("msys");
    case WindowsCEFlavor:
        return QStringLiteral("ce");
    case UnknownFlavor:
        break;
    }
    return QStringLiteral("unknown");
}

QString Abi::toString(BinaryFormat format)
{
    switch (format) {
    case ElfFormat:
        return QStringLiteral("elf");
    case MachOFormat:
        return QStringLiteral("mach_o");
    case PEFormat:
        return QStringLiteral("pe");
    case RuntimeQmlFormat:
        return QStringLiteral("qml_rt");
    case UnknownFormat:
        break;
    }
    return QStringLiteral("unknown");
}

QString Abi::toString(int wordWidth)
{
    if (wordWidth == 0)
        return QStringLiteral("unknown");
    return QString::number(wordWidth) + QLatin1String("bit");
}

QList<Abi::OSFlavor> Abi::flavorsForOs(OS os)
{
    switch (os) {
    case BsdOS:
        return { FreeBsdFlavor, NetBsdFlavor, OpenBsdFlavor };
    case LinuxOS:
        return { GenericLinuxFlavor, AndroidLinuxFlavor };
    case MacOS:
        return { GenericMacFlavor };
    case UnixOS:
        return { GenericUnixFlavor, SolarisUnixFlavor };
    case WindowsOS:
        return { WindowsMsvc2005Flavor, WindowsMsvc2008Flavor, WindowsMsvc2010Flavor,
            WindowsMSysFlavor, WindowsCEFlavor };
    case UnknownOS:
        break;
    }
    return {};
}

Abi Abi::fromString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 5)
        return Abi();
    Abi result;
    for (int a = ArmArchitecture; a <= UnknownArchitecture; ++a) {
        if (toString(Architecture(a)) == parts.at(0))
            result.m_architecture = Architecture(a);
    }
    for (int o = BsdOS; o <= UnknownOS; ++o) {
        if (toString(OS(o)) == parts.at(1))
            result.m_os = OS(o);
    }
    // Flavour names repeat across systems ("generic"), so only those of the system count.
    for (OSFlavor f : flavorsForOs(result.m_os)) {
        if (toString(f) == parts.at(2))
            result.m_osFlavor = f;
    }
    for (int b = ElfFormat; b <= UnknownFormat; ++b) {
        if (toString(BinaryFormat(b)) == parts.at(3))
            result.m_binaryFormat = BinaryFormat(b);
    }
    const QString width = parts.at(4);
    if (width.endsWith(QLatin1String("bit"))) {
        bool ok = false;
        const int w = width.left(width.size() - 3).toInt(&ok);
        if (ok && w > 0 && w < 256)
            result.m_wordWidth = static_cast<unsigned char>(w);
    }
    return result;
}

} // namespace Buildora
