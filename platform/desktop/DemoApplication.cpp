#include "platform/desktop/DemoApplication.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace skykick::desktop {

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(engine::Scene::create());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::Director::getInstance()->pause();
}

void DemoApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::Director::getInstance()->resume();
}

}  // namespace skykick::desktop
