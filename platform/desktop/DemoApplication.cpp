#include "platform/desktop/DemoApplication.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/LabelBMFont.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace skykick::desktop {

namespace {
constexpr float kDesignWidth = 320.f;
constexpr float kDesignHeight = 480.f;

/// The sky, the ground, a bouncing ball with coins around it and the title.
engine::Scene* makeDemoScene() {
    using namespace engine;
    Scene* scene = Scene::create();
    Director* director = Director::getInstance();
    Vec2 origin = director->getVisibleOrigin();
    Size visible = director->getVisibleSize();

    scene->addChild(LayerColor::create(Color4B(70, 150, 230, 255)));
    if (Sprite* sky = Sprite::create("background.png")) {
        sky->setAnchorPoint(Vec2(0.5f, 0.f));
        sky->setPosition(Vec2(kDesignWidth / 2, origin.y));
        scene->addChild(sky);
    }
    if (Sprite* ground = Sprite::create("bottom.png")) {
        ground->setAnchorPoint(Vec2(0.f, 0.f));
        ground->setPosition(origin);
        ground->setScaleX(visible.width / ground->getContentSize().width);
        scene->addChild(ground);
    }
    if (Sprite* ball = Sprite::create("ball.png")) {
        ball->setPosition(Vec2(kDesignWidth / 2, origin.y + 60));
        auto* up = EaseSineOut::create(MoveBy::create(0.6f, Vec2(0, 220)));
        auto* down = EaseSineIn::create(MoveBy::create(0.6f, Vec2(0, -220)));
        ball->runAction(RepeatForever::create(Sequence::create({up, down})));
        ball->runAction(RepeatForever::create(RotateBy::create(1.2f, 360.f)));
        scene->addChild(ball);
    }
    for (int i = 0; i < 5; ++i) {
        if (Sprite* coin = Sprite::create("coin-small.png")) {
            coin->setPosition(Vec2(60.f + i * 50.f, origin.y + 340.f + (i % 2) * 24.f));
            coin->runAction(RepeatForever::create(
                Sequence::create({ScaleTo::create(0.5f, 1.15f), ScaleTo::create(0.5f, 1.f)})));
            scene->addChild(coin);
        }
    }
    if (LabelBMFont* title = LabelBMFont::create("Skykick", "marker-felt-36.fnt")) {
        title->setPosition(Vec2(kDesignWidth / 2, origin.y + visible.height - 50));
        scene->addChild(title);
    }
    return scene;
}
}  // namespace

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                      engine::ResolutionPolicy::NoBorder);
    if (director->getFrameSize().width > kDesignWidth) {
        director->setResourceDirectory("hd");
        director->setContentScaleFactor(2.f);
    }
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(makeDemoScene());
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
