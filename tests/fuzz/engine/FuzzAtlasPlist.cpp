// Feeds arbitrary bytes to the property-list and sprite-atlas readers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sprite/AtlasReader.h"
#include "engine/sprite/PropertyList.h"

// Both readers get the same bytes, and the atlas is tried whether or not the property list parsed.
// Each result is used only after its own reader accepted the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    engine::PropertyList plist;
    std::string error;
    if (engine::PropertyList::parse(text, size, plist, &error)) (void)plist.asString();
    engine::AtlasReader atlas;
    if (atlas.read(text, size, &error)) {
        for (const auto& frame : atlas.frames) (void)(frame.rect.size.width + frame.sourceSize.height);
    }
    return 0;
}
