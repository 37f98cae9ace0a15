#include "engine/render/gles2/UploadAhead.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/base/FreeInBackground.h"
#include "engine/render/PictureLoad.h"

namespace engine {

namespace {

// About half a millisecond of copying each.
constexpr size_t kBandBytes = 1 << 20;

struct Upload {
    std::string path;
    std::vector<uint8_t> rgba;  ///< read, until uploaded
    int width = 0;
    int height = 0;
    GLuint name = 0;
    bool done = false;   ///< uploaded, or known not to be; under the mutex
    bool taken = false;  ///< main thread only
};

// The helper's state. The uploads do not move while it runs; each is handed
// over under the mutex.
struct Helper {
    std::vector<Upload> uploads;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    UploadAhead::Context context;  ///< set once, under the mutex
    bool attached = false;         ///< under the mutex
    bool stopping = false;         ///< under the mutex
};

Helper& helper() {
    static Helper* state = new Helper();
    return *state;
}

void uploadAll(Helper& h) {
    if (!h.context.bind()) return;
    for (Upload& upload : h.uploads) {
        {
            std::lock_guard<std::mutex> lock(h.mutex);
            if (h.stopping) break;
        }
        GLuint name = 0;
        if (!upload.rgba.empty()) {
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // In bands: the driver holds the share group's texture lock for
            // each call, and the main thread's own small uploads wait for it.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, upload.width, upload.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            const size_t rowBytes = size_t(upload.width) * 4;
            const int bandRows = std::max(1, int(kBandBytes / rowBytes));
            for (int row = 0; row < upload.height; row += bandRows)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, upload.width, std::min(bandRows, upload.height - row), GL_RGBA,
                                GL_UNSIGNED_BYTE, upload.rgba.data() + size_t(row) * rowBytes);
            glBindTexture(GL_TEXTURE_2D, 0);
            // Done in GL before the main thread's context may bind it.
            glFinish();
            freeInBackground(std::move(upload.rgba));
        }
        std::lock_guard<std::mutex> lock(h.mutex);
        upload.name = name;
        upload.done = true;
        h.changed.notify_all();
    }
    h.context.unbind();
}

void work(Helper& h) {
    for (Upload& upload : h.uploads) {
        PictureLoad picture = PictureLoad::load(upload.path);
        if (picture.usable) {
            upload.rgba = std::move(picture.rgba);
            upload.width = picture.width;
            upload.height = picture.height;
        }
    }
    {
        std::unique_lock<std::mutex> lock(h.mutex);
        h.changed.wait(lock, [&] { return h.attached || h.stopping; });
        if (h.stopping) return;
    }
    uploadAll(h);
    // Whatever was not uploaded is done too: `take` answers 0 for it.
    std::lock_guard<std::mutex> lock(h.mutex);
    for (Upload& upload : h.uploads) upload.done = true;
    h.changed.notify_all();
}

}  // namespace

void UploadAhead::start(std::vector<std::string> paths) {
    finish();
    if (paths.empty()) return;
    Helper& h = helper();
    for (std::string& path : paths) {
        h.uploads.emplace_back();
        h.uploads.back().path = std::move(path);
    }
    h.thread = std::thread([&h] { work(h); });
}

void UploadAhead::attach(Context context) {
    Helper& h = helper();
    if (!h.thread.joinable() || !context.bind || !context.unbind) return;
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.attached) return;
    h.context = std::move(context);
    h.attached = true;
    h.changed.notify_all();
}

unsigned UploadAhead::take(const std::string& path, int width, int height) {
    Helper& h = helper();
    for (Upload& upload : h.uploads) {
        if (upload.taken || upload.path != path) continue;
        std::unique_lock<std::mutex> lock(h.mutex);
        if (!h.attached) return 0;
        h.changed.wait(lock, [&] { return upload.done; });
        if (upload.name == 0 || upload.width != width || upload.height != height) return 0;
        upload.taken = true;
        return upload.name;
    }
    return 0;
}

void UploadAhead::finish() {
    Helper& h = helper();
    if (h.thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(h.mutex);
            h.stopping = true;
            h.changed.notify_all();
        }
        h.thread.join();
    }
    for (Upload& upload : h.uploads)
        if (upload.name != 0 && !upload.taken) glDeleteTextures(1, &upload.name);
    h.uploads.clear();
    h.context = Context();
    h.attached = false;
    h.stopping = false;
}

bool UploadAhead::active() { return !helper().uploads.empty(); }

}  // namespace engine
