/*
 * Resolves resource names to paths, reads whole files and chooses the writable directory. The
 * reading methods all end in the vector form of getFileData, which finds the path through
 * fullPathForFilename. They share one set of paths already reported, so a second failure on the
 * same path is silent whichever method asked.
 */
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty path stays empty: adding a slash would turn "here" into the root of the file system.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// mkdir -p
void makeDirectories(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i < path.size(); ++i) {
        partial += path[i];
        if (path[i] == '/' || i + 1 == path.size()) {
            // For "/a/b/" this skips "/", then makes "/a/" and "/a/b/". The result is ignored
            // because leading folders normally exist already.
            if (partial.size() > 1) ::mkdir(partial.c_str(), 0755);
        }
    }
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::addSearchPath(const std::string& root) { roots_.push_back(withSlash(root)); }

void FileUtils::setSearchPaths(const std::vector<std::string>& roots) {
    roots_.clear();
    for (const auto& r : roots) addSearchPath(r);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return filename;
    if (filename[0] == '/') return filename;
    for (const std::string& root : roots_) {
        // With root "res/", directory "hd" and name "a.png", "res/hd/a.png" is tried, then
        // "res/a.png", and only then the next root.
        if (!resourceDirectory_.empty()) {
            std::string candidate = root + withSlash(resourceDirectory_) + filename;
            if (isRegularFile(candidate)) return candidate;
        }
        std::string candidate = root + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    if (isRegularFile(filename)) return filename;
    return filename;
}

bool FileUtils::isFileExist(const std::string& path) const {
    return isRegularFile(fullPathForFilename(path));
}

bool FileUtils::readFileQuietly(const std::string& path, std::vector<unsigned char>& out) const {
    // The former setting is put back, not simply true, because the box may have been switched off
    // already.
    bool formerPopup = popupNotify_;
    popupNotify_ = false;
    bool read = getFileData(path, out);
    popupNotify_ = formerPopup;
    return read;
}

bool FileUtils::getFileData(const std::string& path, std::vector<unsigned char>& out) const {
    out.clear();
    std::string full = fullPathForFilename(path);
    FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) {
        // Saved at once, since the calls below may change errno before it is logged.
        int error = errno;
        if (!reportedFailures_.insert(full).second) return false;
        // The message box writes its own log line. A missing file is often
        // expected (a language without its own strings file): a debug line;
        // the caller that needed it says so as a warning.
        if (popupNotify_) {
            std::string text = "Get data from file(" + path + ") failed!";
            messageBox(text.c_str(), "Notification");
        } else {
            log("Get data from file(%s) failed: %s", path.c_str(), std::strerror(error));
        }
        return false;
    }
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart. On Linux a
    // directory can be opened for reading and fails only here. Bytes read before an error are
    // thrown away.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) {
        if (reportedFailures_.insert(full).second) logWarning("Reading file(%s) failed", path.c_str());
        out.clear();
    }
    return ok;
}

unsigned char* FileUtils::getFileData(const char* path, const char*, unsigned long* size) const {
    if (size) *size = 0;
    if (!path) return nullptr;
    std::vector<unsigned char> data;
    if (!getFileData(std::string(path), data)) return nullptr;
    // The extra zero byte lets text be used as a C string and is not counted in size. It also
    // gives an empty file a non-null buffer, distinct from a failure.
    unsigned char* buffer = new unsigned char[data.size() + 1];
    if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
    buffer[data.size()] = 0;
    if (size) *size = static_cast<unsigned long>(data.size());
    return buffer;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<unsigned char> data;
    if (!getFileData(path, data)) return std::string();
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    // The environment is consulted only while no path is set, and the choice is then kept. A
    // variable that is set but empty counts as unset.
    if (writablePath_.empty()) {
        if (const char* env = std::getenv("SKYKICK_DATA_DIR"); env && *env) {
            writablePath_ = withSlash(env);
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            writablePath_ = withSlash(xdg) + "skykick/";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            writablePath_ = withSlash(home) + ".local/share/skykick/";
        } else {
            writablePath_ = "./";
        }
        makeDirectories(writablePath_);
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path stays empty here, so the next getWritablePath() chooses from the environment
    // again.
    writablePath_ = withSlash(path);
    makeDirectories(writablePath_);
}

}  // namespace engine
