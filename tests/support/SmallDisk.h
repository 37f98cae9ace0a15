#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace skykick::test {

/// A real, small file system (a tmpfs of `bytes`) mounted on a fresh folder,
/// unmounted at the end. Mounting needs root (CI runs as root); where it is
/// not allowed `ok()` is false and `why()` says why, for GTEST_SKIP.
class SmallDisk {
public:
    explicit SmallDisk(size_t bytes) {
        std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    /// With a trailing slash.
    const std::string& path() const { return folder_.path(); }

    /// Fills what is left of the disk with one file, so the next write that
    /// needs a new block fails with ENOSPC.
    void fill() const {
        std::ofstream filler(path() + "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        // Whatever a smaller piece still fits goes too.
        filler.clear();
        for (int i = 0; i < 4096 && filler.put('x'); ++i) filler.flush();
    }

private:
    TempDir folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace skykick::test
