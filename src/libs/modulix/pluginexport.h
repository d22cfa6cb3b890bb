#pragma once

#include <QObject>
#include <QPointer>

// The two plain-C entry points through which the plugin manager finds a plugin library's one
// plugin object and checks that the library was built against the same Qt as the loader.
//
// The verification text is assembled by the preprocessor, so a plugin and the loader that include
// this header with different Qt versions, build modes, platforms or compilers produce different
// texts and the loader refuses the plugin instead of crashing inside it.

#define MODULIX_STRINGIFY_HELPER(x) #x
#define MODULIX_STRINGIFY(x) MODULIX_STRINGIFY_HELPER(x)

#if defined(Q_PROCESSOR_X86_64)
#define MODULIX_BUILDKEY_CPU "x86_64"
#elif defined(Q_PROCESSOR_X86_32)
#define MODULIX_BUILDKEY_CPU "i386"
#elif defined(Q_PROCESSOR_ARM_64)
#define MODULIX_BUILDKEY_CPU "arm64"
#elif defined(Q_PROCESSOR_ARM)
#define MODULIX_BUILDKEY_CPU "arm"
#else
#define MODULIX_BUILDKEY_CPU "unknown-cpu"
#endif

#if defined(Q_OS_WIN)
#define MODULIX_BUILDKEY_OS "windows"
#elif defined(Q_OS_MACOS)
#define MODULIX_BUILDKEY_OS "macos"
#elif defined(Q_OS_LINUX)
#define MODULIX_BUILDKEY_OS "linux"
#else
#define MODULIX_BUILDKEY_OS "unix"
#endif

// Clang also defines the GNU macros, so it is asked for first. Only the major version counts:
// minor compiler releases keep the C++ ABI.
#if defined(Q_CC_CLANG)
#define MODULIX_BUILDKEY_COMPILER "clang-" MODULIX_STRINGIFY(__clang_major__)
#elif defined(Q_CC_GNU)
#define MODULIX_BUILDKEY_COMPILER "g++-" MODULIX_STRINGIFY(__GNUC__)
#elif defined(Q_CC_MSVC)
#define MODULIX_BUILDKEY_COMPILER "msvc-" MODULIX_STRINGIFY(_MSC_VER)
#else
#define MODULIX_BUILDKEY_COMPILER "unknown-compiler"
#endif

#if defined(QT_NAMESPACE)
#define MODULIX_BUILDKEY_CONFIG "full-config qt-namespace-" MODULIX_STRINGIFY(QT_NAMESPACE)
#else
#define MODULIX_BUILDKEY_CONFIG "full-config"
#endif

#define MODULIX_BUILD_KEY                                                                          \
    MODULIX_BUILDKEY_CPU " " MODULIX_BUILDKEY_OS " " MODULIX_BUILDKEY_COMPILER                     \
                         " " MODULIX_BUILDKEY_CONFIG

#if defined(QT_NO_DEBUG)
#define MODULIX_BUILD_DEBUG "false"
#else
#define MODULIX_BUILD_DEBUG "true"
#endif

#define MODULIX_PLUGIN_VERIFICATION_DATA                                                           \
    "pattern=QT_PLUGIN_VERIFICATION_DATA\n"                                                        \
    "version=" QT_VERSION_STR "\n"                                                                 \
    "debug=" MODULIX_BUILD_DEBUG "\n"                                                              \
    "buildkey=" MODULIX_BUILD_KEY

// Put once into the .cpp of a plugin class: MODULIX_EXPORT_PLUGIN(MyPlugin)
// The plugin object lives in a guarded pointer for the whole process; it is created on the first
// call and again after the plugin manager has deleted it.
#define MODULIX_EXPORT_PLUGIN(PluginClass)                                                         \
    extern "C" Q_DECL_EXPORT const char *qt_plugin_query_verification_data()                       \
    {                                                                                              \
        return MODULIX_PLUGIN_VERIFICATION_DATA;                                                   \
    }                                                                                              \
    extern "C" Q_DECL_EXPORT QObject *qt_plugin_instance()                                         \
    {                                                                                              \
        static QPointer<QObject> instance;                                                         \
        if (!instance)                                                                             \
            instance = new PluginClass;                                                            \
        return instance.data();                                                                    \
    }
