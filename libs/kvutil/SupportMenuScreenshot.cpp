// Apart from the rest of SupportMenu so that only a program that takes
// screenshots links the render texture.
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "libs/kvutil/SupportMenu.h"

void SupportMenu::saveScreenshot(engine::RenderTexture* target) {
    if (target && !target->saveToFile(kScreenshotFile))
        engine::logWarning("saveScreenshot: could not save %s", kScreenshotFile);
    saveScreenshot();
}
