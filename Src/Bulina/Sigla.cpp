// The badge's logo: the built-in PNG decoded into an image with libpng.
#include <png.h>

#include "Bulina/Bulina.hpp"
#include "Sigla.hpp"

namespace bulina {

std::shared_ptr<const NSImage> sigla;

namespace {

constexpr png_uint_32 kLaturaMaxima = 1024;  // a larger image is no logo

// What `Porneste` decodes: the built-in logo, unless a test put other bytes in its place.
std::span<const unsigned char> octeti{SiglaPng, SiglaPngOcteti};

// Frees what libpng holds for an image, on every way out.
struct CitirePng {
    png_image img{};
    CitirePng() { img.version = PNG_IMAGE_VERSION; }
    ~CitirePng() { png_image_free(&img); }
    CitirePng(const CitirePng&) = delete;
    CitirePng& operator=(const CitirePng&) = delete;
};

}  // namespace

std::shared_ptr<const NSImage> Decodeaza(std::span<const unsigned char> png) {
    if (png.empty()) return nullptr;
    CitirePng c;
    if (!png_image_begin_read_from_memory(&c.img, png.data(), png.size())) return nullptr;
    if (c.img.width == 0 || c.img.height == 0 || c.img.width > kLaturaMaxima || c.img.height > kLaturaMaxima) return nullptr;
    c.img.format = PNG_FORMAT_RGBA;
    auto imagine = std::make_shared<NSImage>();
    imagine->pixelsWide = static_cast<int>(c.img.width);
    imagine->pixelsHigh = static_cast<int>(c.img.height);
    imagine->rgba.resize(PNG_IMAGE_SIZE(c.img));
    if (!png_image_finish_read(&c.img, nullptr, imagine->rgba.data(), 0, nullptr)) return nullptr;
    return imagine;
}

std::shared_ptr<const NSImage> DecodeazaSigla() { return Decodeaza(octeti); }

SiglaDeProba::SiglaDeProba(std::span<const unsigned char> png) : inainte(octeti) { octeti = png; }
SiglaDeProba::~SiglaDeProba() { octeti = inainte; }

}  // namespace bulina
