// Any bytes as a --input script: parsed (bad lines reported), then every
// frame's events asked for as the runner does.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/headless/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::ostringstream err;
    skykick::headless::ScriptedInput input;
    input.parse(text, err);
    for (long frame = 0; frame < 200; ++frame) (void)input.eventsAt(frame).size();
    return 0;
}
