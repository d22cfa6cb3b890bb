#pragma once

#include "buildora_global.h"

#include <QList>
#include <QString>

namespace Buildora {

// What a binary runs on: processor architecture, operating system and its flavour, binary
// format and word width. The numbers of the enumerators are stored in settings; new values go at
// the end, before the unknown one.
class BUILDORA_EXPORT Abi
{
public:
    enum Architecture {
        ArmArchitecture = 0,
        X86Architecture = 1,
        ItaniumArchitecture = 2,
        MipsArchitecture = 3,
        PowerPCArchitecture = 4,
        UnknownArchitecture = 5
    };

    enum OS { BsdOS = 0, LinuxOS = 1, MacOS = 2, UnixOS = 3, WindowsOS = 4, UnknownOS = 5 };

    enum OSFlavor {
        // BSDs
        FreeBsdFlavor = 0,
        NetBsdFlavor = 1,
        OpenBsdFlavor = 2,
        // Linux
        GenericLinuxFlavor = 3,
        AndroidLinuxFlavor = 4,
        // Darwin
        GenericMacFlavor = 5,
        // Unix
        GenericUnixFlavor = 6,
        SolarisUnixFlavor = 7,
        // Windows
        WindowsMsvc2005Flavor = 8,
        WindowsMsvc2008Flavor = 9,
        WindowsMsvc2010Flavor = 10,
        WindowsMSysFlavor = 11,
        WindowsCEFlavor = 12,
        UnknownFlavor = 13
    };

    enum BinaryFormat {
        ElfFormat = 0,
        MachOFormat = 1,
        PEFormat = 2,
        RuntimeQmlFormat = 3,
        UnknownFormat = 4
    };

    Abi() = default;
    Abi(Architecture architecture, OS os, OSFlavor osFlavor, BinaryFormat format,
        unsigned char wordWidth);

    // Reads the text form of toString(); an invalid ABI when the text is not one.
    static Abi fromString(const QString &text);

    Architecture architecture() const { return m_architecture; }
    OS os() const { return m_os; }
    OSFlavor osFlavor() const { return m_osFlavor; }
    BinaryFormat binaryFormat() const { return m_binaryFormat; }
    unsigned char wordWidth() const { return m_wordWidth; }

    bool isValid() const;
    // "arm-linux-android-elf-32bit"; an unknown width reads "unknown".
    QString toString() const;

    bool operator==(const Abi &other) const;
    bool operator!=(const Abi &other) const { return !(*this == other); }

    static QString toString(Architecture architecture);
    static QString toString(OS os);
    static QString toString(OSFlavor osFlavor);
    static QString toString(BinaryFormat format);
    static QString toString(int wordWidth);
    static QList<OSFlavor> flavorsForOs(OS os);

private:
    Architecture m_architecture = UnknownArchitecture;
    OS m_os = UnknownOS;
    OSFlavor m_osFlavor = UnknownFlavor;
    BinaryFormat m_binaryFormat = UnknownFormat;
    unsigned char m_wordWidth = 0;
};

} // namespace Buildora
