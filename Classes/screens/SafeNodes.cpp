/*
 * Creates sprites and bitmap labels; when creation from the file gives null, it logs the name and
 * builds an empty node, so callers can use the result unchecked.
 */
#include "Classes/screens/SafeNodes.h"

#include "engine/base/Log.h"
#include "engine/label/LabelBMFont.h"
#include "engine/sprite/Sprite.h"

engine::Sprite* spriteOrEmpty(const std::string& file) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::logWarning("Missing picture %s, drawn empty", file.c_str());
    return engine::Sprite::create();
}

engine::LabelBMFont* bitmapLabel(const std::string& text, const std::string& fntFile, float width) {
    if (engine::LabelBMFont* label = engine::LabelBMFont::create(text, fntFile, width))
        return label;
    engine::logWarning("Missing font %s, label drawn empty", fntFile.c_str());
    engine::LabelBMFont* label = engine::LabelBMFont::create();
    // Width and text are set by hand here because the plain create takes neither.
    label->setWidth(width);
    label->setString(text);
    return label;
}
