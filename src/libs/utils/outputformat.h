#pragma once

namespace Utils {

// The kinds of text a running tool produces. The two SameLine kinds continue the line the
// previous text left open instead of starting a new one.
enum OutputFormat {
    NormalMessageFormat,
    ErrorMessageFormat,
    DebugFormat,
    StdOutFormat,
    StdErrFormat,
    StdOutFormatSameLine,
    StdErrFormatSameLine,
    NumberOfFormats // keep last
};

} // namespace Utils
