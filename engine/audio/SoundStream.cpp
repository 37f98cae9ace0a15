/*
 * Plays a long WAV file through two sample windows that pass between the game thread and the
 * mixer. open fills the first; feed then refills the spare one from the position the mixer
 * reported and passes it on through handed_, and windowFor takes it and gives the old one back
 * through returned_. The release and acquire on those pointers make the samples written by one
 * side visible to the other. The stream owns its file descriptor until it is destroyed.
 */
#include "engine/audio/SoundStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Samples are read as they lie in the file, little-endian like every device the game runs on.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "16-bit samples are read straight from the file");

// Enough for the format chunk and the usual LIST chunks before the samples.
constexpr size_t kHeaderBytes = 4096;

// Short reads are continued and interrupted ones retried; reaching the end of the file before
// `bytes` are in counts as failure. pread takes its own offset, so no file position is kept
// between calls.
bool readFully(int fd, uint8_t* to, size_t bytes, off_t at) {
    while (bytes > 0) {
        ssize_t got = pread(fd, to, bytes, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        bytes -= static_cast<size_t>(got);
        at += got;
    }
    return true;
}

// Opens `path` for reading and finds its samples; -1 with `error` set when it cannot.
int openWav(const std::string& path, WavLayout& layout, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0) ::close(fd);
        return -1;
    }
    uint8_t header[kHeaderBytes];
    const size_t fileSize = static_cast<size_t>(st.st_size);
    const size_t available = std::min(fileSize, kHeaderBytes);
    if (!readFully(fd, header, available, 0)) {
        error = "cannot read the file";
    } else if (readWavLayout(header, available, fileSize, layout, error)) {
        // fill() takes positions modulo the frame count, so a file with no frames must never
        // become a stream.
        if (layout.frames > 0) return fd;
        error = "no samples";
    }
    ::close(fd);
    return -1;
}

}  // namespace

bool SoundStream::probe(const std::string& path, WavLayout& layout, std::string& error) {
    int fd = openWav(path, layout, error);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::unique_ptr<SoundStream> SoundStream::open(const std::string& path, std::string& error) {
    std::unique_ptr<SoundStream> stream(new SoundStream());
    stream->fd_ = openWav(path, stream->layout_, error);
    if (stream->fd_ < 0) return nullptr;
    stream->path_ = path;
    for (Window& w : stream->windows_) w.samples.resize(static_cast<size_t>(kWindowFrames) * stream->channels());
    stream->fill(stream->windows_[0], 0);
    stream->current_ = &stream->windows_[0];
    stream->spare_ = &stream->windows_[1];
    stream->handedEnd_ = kWindowFrames;
    return stream;
}

SoundStream::~SoundStream() {
    if (fd_ >= 0) ::close(fd_);
}

void SoundStream::fill(Window& window, uint64_t first) {
    window.first = first;
    const long frames = layout_.frames;
    const int channels = layout_.channels;
    long done = 0;
    // With a 30000-frame file and first = 20000, this reads 10000 frames from 20000, then 30000
    // from 0, then 4100 from 0: 44100 in all.
    while (done < kWindowFrames) {
        // From the frame's place in the file to the loop's end, then on from its start.
        long from = static_cast<long>((first + static_cast<uint64_t>(done)) % static_cast<uint64_t>(frames));
        long run = std::min(kWindowFrames - done, frames - from);
        int16_t* to = window.samples.data() + done * channels;
        size_t bytes = static_cast<size_t>(run) * channels * sizeof(int16_t);
        off_t at = static_cast<off_t>(layout_.dataOffset + static_cast<size_t>(from) * channels * sizeof(int16_t));
        if (!readFully(fd_, reinterpret_cast<uint8_t*>(to), bytes, at)) {
            // Logged once per stream; later failures still fill their part of the window with
            // zeros.
            if (!readFailed_) logWarning("audio: cannot read %s any more; it plays on as silence", path_.c_str());
            readFailed_ = true;
            std::fill(to, to + run * channels, int16_t(0));
        }
        done += run;
    }
}

SoundStream::Window* SoundStream::takeSpare() {
    // Stays null while the mixer has not yet given a window back.
    if (!spare_) spare_ = returned_.exchange(nullptr, std::memory_order_acquire);
    Window* w = spare_;
    spare_ = nullptr;
    return w;
}

void SoundStream::feed() {
    // One window at most waits in handed_, so an untaken one is not overwritten.
    if (isReleased() || handed_.load(std::memory_order_acquire)) return;
    const uint64_t played = played_.load(std::memory_order_acquire);
    // The min() stops the unsigned difference from wrapping when the mixer has played past the
    // end. For the first window, refilling starts once played reaches 22050, as 44100 - 22050 is
    // no longer above half.
    if (handedEnd_ - std::min(handedEnd_, played) > static_cast<uint64_t>(kWindowFrames / 2)) return;
    Window* w = takeSpare();
    if (!w) return;
    // Starting at the played position makes the new window overlap what is left of the old one, so
    // the mixer can switch without a gap.
    fill(*w, played);
    handedEnd_ = played + kWindowFrames;
    handed_.store(w, std::memory_order_release);
}

const SoundStream::Window* SoundStream::windowFor(uint64_t first, uint64_t last, bool readIfMissing) {
    if (Window* newer = handed_.exchange(nullptr, std::memory_order_acq_rel)) {
        // With two windows in all, returned_ is empty here: one window was current and the other
        // was in handed_. After this store the old window belongs to the game thread.
        returned_.store(current_, std::memory_order_release);
        current_ = newer;
    }
    if (covers(current_, first, last)) return current_;
    if (!readIfMissing) return nullptr;
    // The mixer runs on the game thread: the file is read here and now.
    Window* w = takeSpare();
    if (!w) return nullptr;
    fill(*w, first);
    // spare_ and handedEnd_ are the game thread's, so changing them here relies on the mixer
    // running on that thread.
    spare_ = current_;
    current_ = w;
    handedEnd_ = first + kWindowFrames;
    // A range longer than kWindowFrames is not covered even by a fresh window and still gives
    // nullptr.
    return covers(current_, first, last) ? current_ : nullptr;
}

}  // namespace engine
