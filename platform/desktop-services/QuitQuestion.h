#pragma once

#include <functional>

#include "Classes/screens/YesNoDialogDelegate.h"

class YesNoDialog;

/// The desktop's exit prompt: "Quit Skykick?" with Yes and No, drawn by the
/// game over every screen (in the overlay). Yes quits; No or the Back key
/// closes the question and the game goes on. Main thread.
class QuitQuestion : public YesNoDialogDelegate {
public:
    /// The one question of the process, made on first use.
    static QuitQuestion* shared();

    /// Opens the question; `quit` runs when the player answers Yes.
    void ask(std::function<void()> quit);
    bool isAsking() const;

    void onYes(engine::Node* dialog) override;

    static constexpr int kTag = 0x9017;

private:
    YesNoDialog* dialog() const;
    std::function<void()> quit_;
};
