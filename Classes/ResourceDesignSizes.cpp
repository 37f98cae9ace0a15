#include "Classes/ResourceDesignSizes.h"

#include "engine/sprite/DesignSizes.h"
#include "tools/assetgen/ResourceTable.h"

void registerResourceDesignSizes() {
    namespace table = skykick::assetgen;
    engine::DesignSizes* sizes = engine::DesignSizes::getInstance();
    for (const table::PictureSpec& picture : table::kPictures)
        sizes->set(picture.name, engine::Size(float(picture.width), float(picture.height)));
    // A frame and a picture may share a name ("coin-small.png"); the atlas
    // frame is drawn at the same size.
    for (const table::FrameSpec& frame : table::kAtlasFrames)
        sizes->set(frame.name, engine::Size(float(frame.width), float(frame.height)));
}
