// Feeds arbitrary bytes to the reader of run recordings (--replay). Inputs
// of an odd length get their checksum line made right first, so the fuzzer
// gets past the checksum into the reading of every line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/RecordingFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (size % 2 == 1) {
        size_t at = text.rfind("sum ");
        if (at != std::string::npos) text.erase(at);
        char hex[17];
        engine::formatHex64(engine::fnv1a(text.data(), text.size()), hex);
        text += std::string("sum ") + hex + "\n";
    }
    engine::Recording recording;
    std::string error;
    if (engine::parseRecording(text, recording, error)) {
        // What a replay asks of what it read.
        for (long frame = 0; frame < recording.frames && frame < 1000; ++frame) {
            (void)recording.frameTime(frame);
            (void)recording.stepsAt(frame).size();
        }
    }
    return 0;
}
