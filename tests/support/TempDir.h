#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace skykick::test {

/// A fresh directory under the system temp folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skykick-test-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        path_ = made ? std::string(made) + "/" : std::string("./");
    }
    ~TempDir() {
        std::error_code ec;
        if (path_ != "./") std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    /// With a trailing slash.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace skykick::test
