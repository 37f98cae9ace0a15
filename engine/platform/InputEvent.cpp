/*
 * Hands each platform event first to the active recorder and then to the one receiver its kind
 * calls for, the touch dispatcher or the application object. It keeps no state of its own, so
 * events take effect in the order of the calls.
 */
#include "engine/platform/InputEvent.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputRecorder.h"
#include "engine/scene/Director.h"

namespace engine {

void deliverInput(const InputEvent& event, Application* application) {
    // Recording comes before dispatch, so an event whose handling crashes the program is already
    // in the recording that the crash report writes out. Background and foreground events are
    // recorded even when there is no application object to receive them.
    if (InputRecorder* recorder = InputRecorder::getActive()) recorder->event(event);
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    switch (event.kind) {
        case InputEvent::Kind::TouchBegan:
            touches->touchBegan(event.finger, event.point);
            break;
        case InputEvent::Kind::TouchMoved:
            touches->touchMoved(event.finger, event.point);
            break;
        case InputEvent::Kind::TouchEnded:
            touches->touchEnded(event.finger, event.point);
            break;
        case InputEvent::Kind::TouchCancelled:
            touches->touchCancelled(event.finger, event.point);
            break;
        case InputEvent::Kind::Back:
            touches->backKey();
            break;
        case InputEvent::Kind::Accelerate:
            touches->accelerate(event.acceleration);
            break;
        case InputEvent::Kind::CancelAllTouches:
            touches->cancelAllTouches();
            break;
        case InputEvent::Kind::Background:
            if (application) application->applicationDidEnterBackground();
            break;
        case InputEvent::Kind::Foreground:
            if (application) application->applicationWillEnterForeground();
            break;
    }
}

}  // namespace engine
