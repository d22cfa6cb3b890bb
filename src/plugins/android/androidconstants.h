#pragma once

namespace Android {
namespace Constants {

// The one device through which every Android device and emulator is offered.
const char ANDROID_DEVICE_TYPE[] = "Android.Device.Type";
const char ANDROID_DEVICE_ID[] = "Android Device";

// Qt versions and tool chains
const char ANDROIDQT[] = "Makora.QtVersion.Android";
const char ANDROID_PLATFORM[] = "Android";
const char ANDROID_TOOLCHAIN_ID[] = "Makora.ToolChain.Android";
const char ANDROID_QT_VERSION_KEY[] = "Makora.Android.QtVersion";

// Settings
const char SETTINGS_GROUP[] = "AndroidConfigurations";
const char ANDROID_XML_FILE_NAME[] = "android.xml";

} // namespace Constants
} // namespace Android
