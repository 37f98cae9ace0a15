#include "engine/render/Image.h"

#include <png.h>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/PixelFile.h"

namespace engine {

bool Image::initWithPngData(const uint8_t* data, size_t size, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        data_.clear();
        width_ = height_ = 0;
        return false;
    };
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return fail("not a PNG");
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) return fail(img.message);
    if (img.width == 0 || img.height == 0 || img.width > unsigned(kMaxDimension) ||
        img.height > unsigned(kMaxDimension)) {
        png_image_free(&img);
        return fail("size out of range");
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        std::string why = img.message;
        png_image_free(&img);
        return fail(why);
    }
    width_ = int(img.width);
    height_ = int(img.height);
    data_ = std::move(pixels);
    return true;
}

bool Image::initWithRgba(std::vector<uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    data_ = std::move(rgba);
    width_ = width;
    height_ = height;
    return true;
}

void Image::premultiplyAlpha() { PixelFile::premultiply(data_.data(), data_.size()); }

bool Image::saveToPng(const std::string& path) const {
    if (data_.empty()) return false;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width_);
    img.height = png_uint_32(height_);
    img.format = PNG_FORMAT_RGBA;
    // Fast compression (a little larger, several times quicker: a screenshot
    // is on the headless start's path), encoded once into a buffer of the
    // largest size it can take. Encoded in memory, then written whole
    // through the atomic writer: a full disk never leaves half a picture in
    // place of the old one. A picture is made again at will: no disk syncs.
    img.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(img);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&img, &bytes[0], &size, 0, data_.data(), 0, nullptr)) {
        logWarning("Image: cannot encode %s (%s)", path.c_str(), img.message);
        return false;
    }
    bytes.resize(size);
    return writeFileAtomically(path, bytes, Durability::Unsynced);
}

namespace {
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};
void jpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
}  // namespace

bool Image::saveToJpeg(const std::string& path, int quality) const {
    if (data_.empty()) return false;
    // Encoded in memory (the buffer libjpeg allocates), then written whole
    // through the atomic writer.
    // On the heap: libjpeg fills it after setjmp, and a local changed after
    // setjmp would not be defined after the longjmp.
    struct Encoded {
        unsigned char* bytes = nullptr;
        unsigned long size = 0;
        ~Encoded() { std::free(bytes); }
    };
    std::unique_ptr<Encoded> encoded(new Encoded());
    // Alpha dropped row by row; the buffer lives outside the setjmp scope.
    std::vector<uint8_t> row(size_t(width_) * 3);
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        logWarning("Image: JPEG encoding of %s failed", path.c_str());
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &encoded->bytes, &encoded->size);
    cinfo.image_width = JDIMENSION(width_);
    cinfo.image_height = JDIMENSION(height_);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* src = data_.data() + size_t(cinfo.next_scanline) * size_t(width_) * 4;
        for (int x = 0; x < width_; ++x) {
            row[size_t(x) * 3] = src[x * 4];
            row[size_t(x) * 3 + 1] = src[x * 4 + 1];
            row[size_t(x) * 3 + 2] = src[x * 4 + 2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return writeFileAtomically(path, std::string(reinterpret_cast<const char*>(encoded->bytes), encoded->size));
}

}  // namespace engine
