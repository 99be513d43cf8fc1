// Test and benchmark pictures: JPEGs made with libjpeg, and base64 as a service sends it.
#pragma once

#include <cstdio>  // before libjpeg's header, which needs FILE and size_t
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace proba {

// One pixel of a picture: its red, green and blue at column x of row y. Called row by row,
// left to right, once a pixel, so it may draw from a random generator of its own.
using Pixel = std::function<void(unsigned x, unsigned y, unsigned char* rgb)>;

// A w × h JPEG of the pixels `pixel` gives, baseline or progressive (several scans), at a quality
// from 1 to 100.
inline std::vector<unsigned char> Jpeg(unsigned w, unsigned h, const Pixel& pixel, bool progresiv = false, int calitate = 75) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long n = 0;
    jpeg_mem_dest(&c, &buf, &n);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, calitate, TRUE);
    if (progresiv) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> rand(static_cast<std::size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        for (unsigned x = 0; x < w; ++x) pixel(x, c.next_scanline, &rand[x * 3]);
        JSAMPROW r = rand.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<unsigned char> out(buf, buf + n);
    jpeg_destroy_compress(&c);
    std::free(buf);
    return out;
}

// A w × h JPEG of a colour gradient.
inline std::vector<unsigned char> JpegMic(unsigned w = 16, unsigned h = 12) {
    return Jpeg(w, h, [](unsigned x, unsigned y, unsigned char* rgb) {
        rgb[0] = static_cast<unsigned char>(x * 16);
        rgb[1] = static_cast<unsigned char>(y * 20);
        rgb[2] = 128;
    });
}

// Standard base64 with padding; with `coloane` > 0, broken into lines of that many characters.
inline std::string Base64(const std::vector<unsigned char>& o, std::size_t coloane = 0) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (std::size_t i = 0; i < o.size(); i += 3) {
        unsigned v = o[i] << 16;
        if (i + 1 < o.size()) v |= o[i + 1] << 8;
        if (i + 2 < o.size()) v |= o[i + 2];
        s += a[(v >> 18) & 63];
        s += a[(v >> 12) & 63];
        s += i + 1 < o.size() ? a[(v >> 6) & 63] : '=';
        s += i + 2 < o.size() ? a[v & 63] : '=';
    }
    if (coloane == 0) return s;
    std::string r;
    for (std::size_t i = 0; i < s.size(); i += coloane) r += s.substr(i, coloane) + "\r\n";
    return r;
}

}  // namespace proba
