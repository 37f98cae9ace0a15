#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Modal;
}

/// The desktop leaderboard: a panel drawn by the game over every screen (in
/// the overlay) that lists the local best scores, highest first, with the
/// player's best marked. It owns the screen while open, and a tap anywhere
/// or the Back key closes it. Main thread.
class ScoresPanel : public engine::Node {
public:
    /// Opens the panel of the overlay (made on first use) with `scores` and
    /// the player's `best`.
    static ScoresPanel* open(const std::vector<int>& scores, int best);
    /// The panel of the overlay, or null when none was made.
    static ScoresPanel* find();

    ENGINE_CREATE_FUNC(ScoresPanel)
    bool init() override;

    void show(const std::vector<int>& scores, int best);
    void close();
    bool isOpen() const;
    /// The row marked as the player's best (0 = the first), -1 when none is.
    int getMarkedRow() const { return markedRow_; }
    /// The texts of the rows, for tests.
    const std::vector<std::string>& getRowTexts() const { return rowTexts_; }

    static constexpr int kTag = 0x5c0e;

private:
    void build(const std::vector<int>& scores, int best);

    engine::Node* content_ = nullptr;
    engine::Modal* modal_ = nullptr;
    int markedRow_ = -1;
    std::vector<std::string> rowTexts_;
};
