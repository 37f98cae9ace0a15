#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The largest pictures of the first frames, read and handed to GL on a
/// helper thread that has a GL context of its own sharing the renderer's
/// objects. Uploading a big sheet costs the GL driver about as long as a
/// frame, so on the main thread the first frames would wait for it; ahead of
/// time it overlaps the game's start, the shader compile and the first draws.
/// A texture of one of these files then takes the GL name already filled
/// (GLES2Renderer::prepareTexture) instead of uploading its own pixels: the
/// same file read the same way, so the same texels.
///
///     UploadAhead::start(paths);                     // reading starts at once
///     ... make the window and its context ...
///     UploadAhead::attach({bindHelperContext, unbindHelperContext});
///     ... the first frames take what they draw ...
///     UploadAhead::finish();                         // main context current
///
/// All calls on the main thread; nothing is logged (a file that cannot be
/// read is simply not uploaded: its texture reads and logs it as before).
class UploadAhead {
public:
    /// How the helper thread gets a GL context that shares the renderer's
    /// objects: `bind` makes it current there (false when it cannot),
    /// `unbind` lets go of it when the uploads are done.
    struct Context {
        std::function<bool()> bind;
        std::function<void()> unbind;
    };

    /// Starts reading `paths` (full paths of picture files) on a helper
    /// thread, in their order. An earlier start is finished first.
    static void start(std::vector<std::string> paths);
    /// Gives the helper its context: it uploads each file it has read, in
    /// order. Without it nothing is uploaded and `take` answers 0 at once.
    static void attach(Context context);
    /// The GL name holding `path`'s pixels at `width` x `height`, waiting for
    /// its upload; 0 when the file was not uploaded ahead (not listed, not
    /// readable, of another size, no context). Each name is handed out once;
    /// it then belongs to the caller.
    static unsigned take(const std::string& path, int width, int height);
    /// Waits for the helper and deletes the names nobody took. The current
    /// GL context must share objects with the helper's.
    static void finish();
    /// Whether anything was started and not yet finished.
    static bool active();
};

}  // namespace engine
