#pragma once

namespace Android {
namespace Constants {

// The one device through which every Android device and emulator is offered.
const char ANDROID_DEVICE_TYPE[] = "Android.Device.Type";
const char ANDROID_DEVICE_ID[] = "Android Device";

// Settings
const char SETTINGS_GROUP[] = "AndroidConfigurations";
const char ANDROID_XML_FILE_NAME[] = "android.xml";

} // namespace Constants
} // namespace Android
