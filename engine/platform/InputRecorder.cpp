/*
 * Keeps a run as lines of text in a chain of fixed-size chunks, with a running checksum. start()
 * writes the header, the event methods add lines stamped with the current frame, frameDone() moves
 * to the next frame, and finish() closes the text with its checksum. Every line goes through
 * append(), which publishes the new length and checksum together once the line is complete. That
 * lets writeTo() and writeCrashTail() run in a signal handler that interrupted an append and still
 * see whole lines only.
 */
#include "engine/platform/InputRecorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/RecordingFormat.h"

namespace engine {

namespace {

std::atomic<InputRecorder*> activeRecorder{nullptr};

// Large enough that a bot game fills only a few.
constexpr size_t kChunkBytes = 64 * 1024;

bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            // The interrupted call wrote nothing, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string formatFloat(float value) {
    char text[32];
    // Nine significant digits are enough to read back exactly the same float: 0.1f is written as
    // 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace

// A chunk neither moves nor goes away before the recorder is destroyed, so a reader walking the
// chain in a signal handler keeps valid pointers while more is appended.
struct InputRecorder::Chunk {
    std::atomic<Chunk*> next{nullptr};
    std::atomic<size_t> used{0};
    char bytes[kChunkBytes];
};

InputRecorder::InputRecorder(size_t capacityBytes) : sum_(kFnvOffset), capacity_(capacityBytes) {
    committed_[0].sum = kFnvOffset;
    committed_[1].sum = kFnvOffset;
    head_ = tail_ = new Chunk;
}

InputRecorder::~InputRecorder() {
    // compare_exchange_strong needs a variable it can overwrite. The exchange clears the active
    // pointer only if it still names this recorder, so destroying an old one leaves its successor
    // active.
    InputRecorder* self = this;
    activeRecorder.compare_exchange_strong(self, nullptr);
    for (Chunk* c = head_; c;) {
        Chunk* next = c->next.load();
        delete c;
        c = next;
    }
}

InputRecorder* InputRecorder::getActive() { return activeRecorder.load(std::memory_order_acquire); }

void InputRecorder::setActive(InputRecorder* recorder) { activeRecorder.store(recorder, std::memory_order_release); }

void InputRecorder::appendBytes(const char* bytes, size_t size) {
    while (size > 0) {
        size_t used = tail_->used.load(std::memory_order_relaxed);
        if (used == kChunkBytes) {
            Chunk* fresh = new Chunk;
            // The new chunk is linked with release order, so a reader that follows the link finds
            // it constructed.
            tail_->next.store(fresh, std::memory_order_release);
            tail_ = fresh;
            used = 0;
        }
        // A line may straddle two chunks: with 65530 bytes used, a 10-byte piece puts 6 here and 4
        // in the next. `used` grows only after the copy, so it doesn't cover bytes not yet
        // written.
        size_t n = std::min(size, kChunkBytes - used);
        std::memcpy(tail_->bytes + used, bytes, n);
        tail_->used.store(used + n, std::memory_order_release);
        bytes += n;
        size -= n;
    }
}

void InputRecorder::append(const std::string& line) {
    if (finished_ || overflowed()) return;
    // The 1 is for the newline, and min keeps the unsigned subtraction from wrapping. With
    // capacity 100 and 90 written, a line of 9 characters just fits and one of 10 ends the
    // recording.
    if (line.size() + 1 > capacity_ - std::min(capacity_, written_)) {
        // What is kept stays allocated (a signal handler may be reading it)
        // but nothing more is: the recording ends here, and stands for no run.
        overflowed_.store(true, std::memory_order_release);
        const bool mebibytes = capacity_ >= (1u << 20);
        logWarning("this run's recording outgrew %zu %s at frame %ld and is dropped: no replay of it will be kept",
                   mebibytes ? capacity_ >> 20 : capacity_ >> 10, mebibytes ? "MiB" : "KiB", getFrame());
        return;
    }
    appendBytes(line.data(), line.size());
    appendBytes("\n", 1);
    written_ += line.size() + 1;
    sum_ = fnv1a(line.data(), line.size(), sum_);
    sum_ = fnv1a("\n", 1, sum_);
    // A signal handler reads the slot the index names; fill the other one first.
    int next = 1 - committedSlot_.load(std::memory_order_relaxed);
    committed_[next].bytes = written_;
    committed_[next].sum = sum_;
    committedSlot_.store(next, std::memory_order_release);
}

void InputRecorder::start(const RecordingHeader& header) {
    if (started_) return;
    started_ = true;
    append("skykick-recording " + std::to_string(kRecordingFormatVersion));
    append("program " + header.program + " " + header.version);
    append("seed " + std::to_string(header.seed));
    append("size " + std::to_string(header.frameWidth) + " " + std::to_string(header.frameHeight));
    append("language " + header.language);
    append("clock " + std::to_string(static_cast<long long>(header.clock)));
    // Base64 keeps line breaks inside a record from splitting its line.
    for (const auto& record : header.records) append("record " + record.first + " " + encodeBase64(record.second));
    // The header's clock counts as the last one written, so wallClock() adds a line only when the
    // second differs from it.
    clockKnown_ = true;
    lastClock_ = header.clock;
}

void InputRecorder::event(const InputEvent& input) { append(formatInputLine(getFrame(), input)); }

void InputRecorder::frameSize(int width, int height) {
    append(std::to_string(getFrame()) + " size " + std::to_string(width) + " " + std::to_string(height));
}

void InputRecorder::command(const std::string& word) { append(std::to_string(getFrame()) + " command " + word); }

void InputRecorder::wallClock(std::time_t seconds) {
    if (clockKnown_ && seconds == lastClock_) return;
    clockKnown_ = true;
    lastClock_ = seconds;
    append(std::to_string(getFrame()) + " clock " + std::to_string(static_cast<long long>(seconds)));
}

void InputRecorder::frameDone(float dt) {
    if (finished_) return;
    // A step is written only when it changes and holds until the next dt line: if frames 10 and 11
    // take 0.5 and frame 12 takes 0.25, frame 12 adds "12 dt 0.25". The line must come before the
    // counter moves on, or it would name the wrong frame.
    if (!dtKnown_ || dt != lastDt_) {
        dtKnown_ = true;
        lastDt_ = dt;
        append(std::to_string(getFrame()) + " dt " + formatFloat(dt));
    }
    frame_.fetch_add(1, std::memory_order_relaxed);
}

void InputRecorder::finish(const std::vector<std::string>& outcome) {
    if (finished_) return;
    append("end " + std::to_string(getFrame()));
    for (const std::string& line : outcome) append("outcome " + line);
    char hex[17];
    // The checksum is taken before its own line is appended, so it covers everything above that
    // line.
    formatHex64(sum_, hex);
    append(std::string("sum ") + hex);
    // Set last, because append() ignores lines once this is true.
    finished_ = true;
}

std::string InputRecorder::text() const {
    if (overflowed()) return std::string();
    std::string out;
    out.reserve(written_);
    for (const Chunk* c = head_; c; c = c->next.load()) out.append(c->bytes, c->used.load());
    return out.substr(0, written_);
}

bool InputRecorder::writeTo(int fd) const {
    if (overflowed()) return false;
    const Committed& committed = committed_[committedSlot_.load(std::memory_order_acquire)];
    size_t left = committed.bytes;
    for (const Chunk* c = head_; c && left > 0; c = c->next.load(std::memory_order_acquire)) {
        // The committed length is the limit: a chunk may already hold part of a line that an
        // interrupted append() had not finished.
        size_t n = std::min(left, c->used.load(std::memory_order_acquire));
        if (!writeAll(fd, c->bytes, n)) return false;
        left -= n;
    }
    return true;
}

bool InputRecorder::writeCrashTail(int fd, const char* reason) const {
    const Committed& committed = committed_[committedSlot_.load(std::memory_order_acquire)];
    if (overflowed()) return false;
    // A finished recording already ends in its own checksum line and takes no tail.
    if (finished_) return true;
    char line[160];
    size_t n = 0;
    std::memcpy(line, "crash ", 6);
    n = 6;
    n += formatDecimal(getFrame(), line + n);
    line[n++] = ' ';
    // Spaces, control characters and non-ASCII bytes become '_', so "stack fault" is kept as the
    // single word "stack_fault". Stopping at 100 leaves room for the 22 bytes that follow: a
    // newline, "sum ", 16 hex digits and another newline.
    for (const char* r = reason; *r && n < 100; ++r)
        line[n++] = (*r > ' ' && *r < 127) ? *r : '_';
    line[n++] = '\n';
    // Carries on from the committed checksum over the crash line and its newline, so the sum
    // covers all the text before it, just as in finish().
    uint64_t sum = fnv1a(line, n, committed.sum);
    std::memcpy(line + n, "sum ", 4);
    n += 4;
    formatHex64(sum, line + n);
    n += 16;
    line[n++] = '\n';
    return writeAll(fd, line, n);
}

}  // namespace engine
