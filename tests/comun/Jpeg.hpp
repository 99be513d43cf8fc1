// Test pictures: a small JPEG made with libjpeg, and base64 as a service sends it.
#pragma once

#include <jpeglib.h>

#include <string>
#include <vector>

namespace proba {

// A w × h JPEG of a colour gradient.
inline std::vector<unsigned char> JpegMic(unsigned w = 16, unsigned h = 12) {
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
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> rand(w * 3);
    while (c.next_scanline < c.image_height) {
        for (unsigned x = 0; x < w; ++x) {
            rand[x * 3] = static_cast<unsigned char>(x * 16);
            rand[x * 3 + 1] = static_cast<unsigned char>(c.next_scanline * 20);
            rand[x * 3 + 2] = 128;
        }
        JSAMPROW r = rand.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<unsigned char> out(buf, buf + n);
    jpeg_destroy_compress(&c);
    free(buf);
    return out;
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
