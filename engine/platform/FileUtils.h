#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {

/// Resource lookup and whole-file reads, plus the writable directory.
///
/// Resource roots are searched in order; inside each root the resource
/// directory (for example "hd") is tried before the root itself. Main thread.
class FileUtils {
public:
    static FileUtils* getInstance();

    /// Adds a folder that holds the resources (the generated set).
    void addSearchPath(const std::string& root);
    void setSearchPaths(const std::vector<std::string>& roots);
    const std::vector<std::string>& getSearchPaths() const { return roots_; }

    /// "hd" on wide screens, empty by default.
    void setResourceDirectory(const std::string& directory) { resourceDirectory_ = directory; }
    const std::string& getResourceDirectory() const { return resourceDirectory_; }

    /// The full path of a resource; an absolute or otherwise existing path is
    /// answered as it is; a name found nowhere is answered unchanged.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& path) const;

    /// Reads the whole file; false (and a log line, and the missing-file box
    /// when switched on) when it cannot be read.
    /// As getFileData, without the message box: for a caller that reports
    /// the failure in its own words (a picture, an atlas, a font).
    bool readFileQuietly(const std::string& path, std::vector<unsigned char>& out) const;
    bool getFileData(const std::string& path, std::vector<unsigned char>& out) const;
    /// Reads the whole file into a new[] buffer the caller frees with
    /// delete[]; nullptr and size 0 when it cannot be read.
    unsigned char* getFileData(const char* path, const char* mode, unsigned long* size) const;
    std::string getStringFromFile(const std::string& path) const;

    /// The writable directory with a trailing slash: the flag or the
    /// environment variable SKYKICK_DATA_DIR, else $XDG_DATA_HOME/skykick/,
    /// else ~/.local/share/skykick/. Created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    /// Whether a missing file pops up the message box (on by default).
    void setPopupNotify(bool notify) { popupNotify_ = notify; }
    bool isPopupNotify() const { return popupNotify_; }

private:
    FileUtils() = default;
    std::vector<std::string> roots_;
    std::string resourceDirectory_;
    mutable std::string writablePath_;
    mutable bool popupNotify_ = true;
    // Files whose failure was logged already: a damaged resource is asked
    // for every time a screen is built, and is reported once.
    mutable std::set<std::string> reportedFailures_;
};

}  // namespace engine
