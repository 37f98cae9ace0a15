#include "engine/render/PictureSheets.h"

#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

PictureSheets* PictureSheets::getInstance() {
    static PictureSheets* instance = new PictureSheets();
    return instance;
}

void PictureSheets::reset() {
    loaded_ = false;
    indexPath_.clear();
    indexDir_.clear();
    pieces_.clear();
    whites_.clear();
    sheetsBeside_.clear();
}

void PictureSheets::load(const std::string& indexPath) {
    reset();
    loaded_ = true;
    indexPath_ = indexPath;
    indexDir_ = directoryOf(indexPath);
    std::vector<unsigned char> bytes;
    if (!FileUtils::getInstance()->readFileQuietly(indexPath, bytes)) return;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line, sheet;
    int lineNumber = 0, skipped = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        float x = 0, y = 0, w = 0, h = 0;
        fields >> name;
        if (name == "sheet") {
            fields >> sheet;
            continue;
        }
        // A damaged line loses that picture's sheet, nothing more: the
        // picture's own file is drawn instead.
        if (!(fields >> x >> y >> w >> h) || sheet.empty() || w <= 0 || h <= 0) {
            ++skipped;
            continue;
        }
        if (name == "white") whites_[sheet] = Rect(x, y, w, h);
        else pieces_[name] = Piece{sheet, Rect(x, y, w, h)};
    }
    if (skipped) logWarning("PictureSheets: %d lines of %s are not usable; those pictures draw from their own files",
                            skipped, indexPath.c_str());
}

void PictureSheets::loadCurrent() {
    std::string index = FileUtils::getInstance()->fullPathForFilename(kIndexFile);
    if (!loaded_ || index != indexPath_) load(index);
}

const Rect* PictureSheets::whiteSquareOf(const std::string& sheetFile) {
    if (sheetFile.empty() || sheetFile.find('/') != std::string::npos) return nullptr;
    loadCurrent();
    auto it = whites_.find(sheetFile);
    if (it == whites_.end()) return nullptr;
    if (directoryOf(FileUtils::getInstance()->fullPathForFilename(sheetFile)) != indexDir_) return nullptr;
    return &it->second;
}

const PictureSheets::Piece* PictureSheets::find(const std::string& file) {
    if (file.empty() || file.find('/') != std::string::npos) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    loadCurrent();
    if (pieces_.empty()) return nullptr;
    auto it = pieces_.find(file);
    if (it == pieces_.end()) return nullptr;
    // Only pictures that live beside the index come from its sheets.
    if (directoryOf(files->fullPathForFilename(file)) != indexDir_) return nullptr;
    if (!sheetBesideIndex(it->second.sheet)) return nullptr;
    return &it->second;
}

bool PictureSheets::sheetBesideIndex(const std::string& sheet) {
    auto known = sheetsBeside_.find(sheet);
    if (known != sheetsBeside_.end()) return known->second;
    // A sheet of the same name further on the search path (the normal set
    // behind the hd one) is packed for other pieces: its pictures would
    // show the wrong part of it.
    FileUtils* files = FileUtils::getInstance();
    const std::string found = files->fullPathForFilename(sheet);
    // Missing everywhere, it stays the pictures' texture: its load says so.
    const bool beside = directoryOf(found) == indexDir_ || !files->isFileExist(found);
    if (!beside)
        // Said once for the sheet, whoever meets it first (its fonts too).
        logWarningOnce("missing in " + indexDir_ + sheet,
                       "%s is missing in %s; what is packed into it draws from its own files or not at all",
                       sheet.c_str(), indexDir_.c_str());
    sheetsBeside_.emplace(sheet, beside);
    return beside;
}

}  // namespace engine
