// Feeds arbitrary bytes to the strings-file scanner and the table it fills,
// and checks what the loader promises: every stored pair came from quoted
// strings, lookups answer, and format checks never misbehave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "libs/localized-strings/FlexStringFileScannerExtra.h"
#include "libs/localized-strings/PrintfConversions.h"
#include "libs/localized-strings/StringsFileLoader.h"
#include "libs/localized-strings/StringsFileScanner.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The odd-strings assertion box would flood the output.
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);

    // Count the quoted strings the scanner yields.
    auto* extra = new FlexStringFileScannerExtra();
    size_t strings = 0;
    size_t textBytes = 0;
    {
        StringsFileScanner scanner;
        if (!scanner.init(extra)) std::abort();
        scanner.scanBytes(bytes, size);
        for (int token = scanner.lex(); token != StringsFileScanner::kEnd; token = scanner.lex()) {
            if (token == StringsFileScanner::kString) {
                ++strings;
                textBytes += extra->getString().size();
            } else if (token != StringsFileScanner::kEquals) {
                std::abort();
            }
        }
        // Escapes only ever shrink the text.
        if (textBytes > size) std::abort();
        if (scanner.lex() != StringsFileScanner::kEnd) std::abort();
    }
    extra->release();

    StringsFileLoader loader;
    if (!loader.loadFromData(bytes, size)) std::abort();
    if (loader.getTable().size() > strings / 2) std::abort();
    for (const auto& entry : loader.getTable()) {
        if (loader.getString(entry.first) != entry.second) std::abort();
        hasSamePrintfConversions(entry.first, entry.second);
    }
    return 0;
}
