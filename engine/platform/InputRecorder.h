#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct InputEvent;

/// What a run starts from, written at the top of its recording.
struct RecordingHeader {
    /// The program and its version ("skykick-headless", "1.0.0").
    std::string program;
    std::string version;
    /// srand48 seed before the first frame (the device random sequence follows it too).
    long seed = 1;
    /// Frame size in pixels at start.
    int frameWidth = 320;
    int frameHeight = 480;
    std::string language = "en";
    /// The wall clock at start, in seconds since the epoch.
    std::time_t clock = 0;
    /// Saved files of the writable directory as the run found them (name, bytes).
    std::vector<std::pair<std::string, std::string>> records;
};

/// The recording of one run: its header, then every input event with the
/// frame it came before, each frame's length where it changes, the wall
/// clock where it changes and frame size changes; at the end the number of
/// frames and what the run ended with. `engine::deliverInput` reports each
/// event to the active recorder, so a recording sees exactly what the game
/// saw, whichever platform or player (the bot included) sent it.
///
/// The text is kept in memory in fixed chunks that are never moved, and
/// only whole lines count as written, so a signal handler can write the
/// recording so far with write(2) at any moment (`writeTo`). The format is
/// described in RecordingFormat.h. Main thread, except `writeTo` and
/// `writeCrashTail` (any thread, async-signal-safe).
///
/// A recording holds at most `capacityBytes` (a window left running gains
/// about 13 MB an hour): past that it keeps nothing more and stands for no
/// run (`overflowed`), so memory stays bounded and no partial text is ever
/// offered as the run.
class InputRecorder {
public:
    /// Hours of play in the window, thousands of bot games.
    static constexpr size_t kDefaultCapacityBytes = 32u * 1024 * 1024;

    explicit InputRecorder(size_t capacityBytes = kDefaultCapacityBytes);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// The recorder deliverInput reports to; nullptr (the default) = none.
    static InputRecorder* getActive();
    static void setActive(InputRecorder* recorder);

    /// Writes the header. Call once, before the first frame.
    void start(const RecordingHeader& header);
    /// An event delivered before the current frame runs.
    void event(const InputEvent& event);
    /// The frame changed size (pixels) before the current frame runs.
    void frameSize(int width, int height);
    /// The wall clock the game reads from the current frame on (recorded when it changes).
    void wallClock(std::time_t seconds);
    /// A step the program itself took before the current frame (the headless
    /// runner's "play": a game started as the Play button starts it); `word`
    /// is one plain word the replaying program knows.
    void command(const std::string& word);
    /// The current frame ran `dt` seconds; the next one begins.
    void frameDone(float dt);
    /// Ends the recording: `end FRAMES`, the outcome lines (each written as
    /// `outcome LINE`), and the checksum. Nothing is recorded after it.
    void finish(const std::vector<std::string>& outcome);

    /// Frames run so far (the frame events are recorded for).
    long getFrame() const { return frame_.load(std::memory_order_relaxed); }
    bool isFinished() const { return finished_; }
    /// The run outgrew the capacity: the recording was dropped (one warning
    /// said so); `text` is empty and `writeTo`/`writeCrashTail` write nothing.
    bool overflowed() const { return overflowed_.load(std::memory_order_acquire); }
    /// The whole recording so far, checksum included once finished.
    std::string text() const;

    /// Writes the recording so far (whole lines only) to `fd`. Async-signal-safe.
    bool writeTo(int fd) const;
    /// After `writeTo`: the line `crash FRAME REASON` and the checksum over
    /// everything, so the crash recording replays up to the frame that
    /// failed. Async-signal-safe; `reason` is a plain word (SIGSEGV).
    bool writeCrashTail(int fd, const char* reason) const;

private:
    struct Chunk;
    /// Appends one whole line (with its newline) and commits it.
    void append(const std::string& line);
    void appendBytes(const char* bytes, size_t size);

    Chunk* head_ = nullptr;
    Chunk* tail_ = nullptr;
    /// What a signal handler may write: bytes of whole lines and their
    /// checksum, published together through `committedSlot_`.
    struct Committed {
        size_t bytes = 0;
        uint64_t sum = 0;
    };
    Committed committed_[2];
    std::atomic<int> committedSlot_{0};
    size_t written_ = 0;
    uint64_t sum_;
    std::atomic<long> frame_{0};
    size_t capacity_;
    std::atomic<bool> overflowed_{false};
    bool started_ = false;
    bool finished_ = false;
    bool dtKnown_ = false;
    float lastDt_ = 0;
    bool clockKnown_ = false;
    std::time_t lastClock_ = 0;
};

}  // namespace engine
