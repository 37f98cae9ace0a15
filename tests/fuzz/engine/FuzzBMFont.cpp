// Feeds arbitrary bytes to the bitmap-font description reader, then looks
// up every glyph and kerning pair it could have read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/label/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* config = engine::BMFontConfiguration::createWithData(reinterpret_cast<const char*>(data), size);
    if (config) {
        float sum = config->getLineHeight() + config->getBase();
        uint32_t previous = 0;
        for (uint32_t cp : engine::decodeUtf8(std::string(reinterpret_cast<const char*>(data), size))) {
            if (const engine::BMFontGlyph* g = config->glyph(cp)) sum += g->xAdvance + g->rect.size.width;
            sum += config->kerning(previous, cp);
            previous = cp;
        }
        (void)sum;
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
