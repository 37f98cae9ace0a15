#include "platform/desktop-services/ResourceDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder the running program lies in.
std::string programDirectory() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string program(path, static_cast<size_t>(n));
    size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

}  // namespace

std::string findResourceDirectory(const std::string& requested, const std::string& buildTree) {
    if (!requested.empty()) return requested;
    std::string bin = programDirectory();
    if (!bin.empty()) {
        std::string installed = bin + "/../share/skykick/resources";
        if (isDirectory(installed)) return installed;
    }
    return buildTree;
}
