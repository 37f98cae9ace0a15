#include "platform/desktop-services/QuitQuestion.h"

#include "Classes/screens/YesNoDialog.h"
#include "engine/base/Log.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/nodes/KvOverlay.h"
#include "libs/localized-strings/LocalizedString.h"

QuitQuestion* QuitQuestion::shared() {
    static QuitQuestion* question = new QuitQuestion();
    return question;
}

YesNoDialog* QuitQuestion::dialog() const {
    return static_cast<YesNoDialog*>(KvOverlay::shared()->getChildByTag(kTag));
}

void QuitQuestion::ask(std::function<void()> quit) {
    quit_ = std::move(quit);
    YesNoDialog* question = dialog();
    if (!question) {
        // Made in the overlay, which outlives every screen; after the
        // director ended (tests) it is made again.
        question = YesNoDialog::create();
        if (!question) return;
        KvOverlay::shared()->addChild(question, KvOverlay::kPromptZOrder, kTag);
    }
    // Made once, so placed again each time: the window may have been resized.
    Layout(question).centerInVisible(0, 0).setPosition();
    question->resetStyle(YesNoDialog::kStyleYesNo);
    question->setLabel(LocalizedString("Quit Skykick?"));
    question->setDelegate(this);
    engine::logInfo("desktop: asking whether to quit");
    question->show();
}

bool QuitQuestion::isAsking() const {
    YesNoDialog* question = dialog();
    return question && question->isDialogShown();
}

void QuitQuestion::onYes(engine::Node*) {
    engine::logInfo("desktop: quit");
    if (quit_) quit_();
}
