// The file's bytes into the read document, parsed as they are read: nothing holds the whole file,
// its digest is taken on the way, and each element of the drawing is kept as the compact text of
// its object, built only when the import reaches it. A DOM costs several times the text of small
// numbers; the drawing is nearly all of a file, so the document costs little more than the file.
#include <cstring>
#include <string_view>
#include <vector>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "FisierTransfer/FisierTransfer.hpp"
#include "Intrare.hpp"

namespace fisier_transfer {

namespace {

// The parser's input: the file read in pieces, at most `marime` bytes (the size that was checked),
// each piece added to the digest as it passes. Past the end it gives '\0', as RapidJSON's streams do.
class Flux {
public:
    using Ch = char;
    Flux(std::FILE* f, std::uint64_t marime, platforma::Sha256Flux* rezumat)
        : f_(f), ramas_(marime), rezumat_(rezumat), buf_(std::size_t{1} << 16) {
        Umple();
        // A UTF-8 byte-order mark at the start is no part of the JSON text.
        if (n_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) i_ = 3;
    }
    Ch Peek() const { return i_ < n_ ? buf_[i_] : '\0'; }
    Ch Take() {
        if (i_ >= n_) return '\0';
        const Ch c = buf_[i_++];
        ++citit_;
        if (i_ == n_) Umple();
        return c;
    }
    std::size_t Tell() const { return citit_; }
    // Bytes are left after what the parser took (a zero byte ends its text early).
    bool Ramas() const { return i_ < n_ || ramas_ > 0; }
    bool Eroare() const { return eroare_; }
    // Reads the rest, for the digest to cover the whole file.
    void Goleste() {
        while (i_ < n_ || ramas_ > 0) {
            i_ = n_;
            Umple();
        }
    }
    // Not written to.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    void Umple() {
        i_ = n_ = 0;
        if (ramas_ == 0) return;
        n_ = std::fread(buf_.data(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(ramas_, buf_.size())), f_);
        if (n_ == 0) {
            eroare_ = std::ferror(f_) != 0;
            ramas_ = 0;  // the file is shorter than it was: its end comes early
            return;
        }
        ramas_ -= n_;
        rezumat_->Adauga(buf_.data(), n_);
    }
    std::FILE* f_;
    std::uint64_t ramas_;
    platforma::Sha256Flux* rezumat_;
    std::vector<Ch> buf_;
    std::size_t i_ = 0, n_ = 0, citit_ = 0;
    bool eroare_ = false;
};

// The reader's events into the document, except that each element of the top object's "elemente"
// array goes whole into a compact text, which the document keeps as a string, and a member of the
// top object that nothing reads is passed over. Nesting past the limit stops the reading.
class Cititor {
public:
    explicit Cititor(rapidjson::Document& d) : d_(d), w_(text_) {}

    bool Null() {
        return Valoare([](auto& h) { return h.Null(); });
    }
    bool Bool(bool b) {
        return Valoare([&](auto& h) { return h.Bool(b); });
    }
    bool Int(int i) {
        return Valoare([&](auto& h) { return h.Int(i); });
    }
    bool Uint(unsigned i) {
        return Valoare([&](auto& h) { return h.Uint(i); });
    }
    bool Int64(std::int64_t i) {
        return Valoare([&](auto& h) { return h.Int64(i); });
    }
    bool Uint64(std::uint64_t i) {
        return Valoare([&](auto& h) { return h.Uint64(i); });
    }
    bool Double(double x) {
        return Valoare([&](auto& h) { return h.Double(x); });
    }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copie) {
        return Valoare([&](auto& h) { return h.RawNumber(s, n, copie); });
    }
    bool String(const char* s, rapidjson::SizeType n, bool copie) {
        return Valoare([&](auto& h) { return h.String(s, n, copie); });
    }
    bool Key(const char* s, rapidjson::SizeType n, bool copie) {
        if (sare_ > 0) return true;
        if (captura_ > 0) return w_.Key(s, n, copie);
        if (adancime_ == 1) {
            cheieElemente_ = n == 8 && std::memcmp(s, "elemente", 8) == 0;
            // A member nothing reads is not built: the file's bytes still count in its digest.
            if (!Citit(std::string_view(s, n))) {
                sareValoarea_ = true;
                ++sarite_;
                return true;
            }
        }
        return d_.Key(s, n, copie);
    }
    bool StartObject() { return Deschide(false); }
    bool StartArray() { return Deschide(true); }
    bool EndObject(rapidjson::SizeType n) { return Inchide(false, n); }
    bool EndArray(rapidjson::SizeType n) { return Inchide(true, n); }

private:
    // The top object's members that the reading, the description, the proposal and the import read.
    static bool Citit(std::string_view cheie) {
        for (const char* c :
             {"format", "versiune_format", "addon", "archicad", "proiect", "scris", "atribute", "definitii", "elemente"})
            if (cheie == c) return true;
        return false;
    }
    template <class F>
    bool Valoare(F&& f) {
        if (sare_ > 0) return true;
        if (sareValoarea_) return sareValoarea_ = false, true;
        return captura_ > 0 ? f(w_) : f(d_);
    }
    bool Deschide(bool sir) {
        if (++adancime_ > intrare::AdancimeMaxima) return false;
        if (sare_ > 0) return true;
        if (sareValoarea_) {
            sareValoarea_ = false;
            sare_ = adancime_;
            return true;
        }
        if (captura_ == 0 && inElemente_ && adancime_ == 3) {
            text_.Clear();
            w_.Reset(text_);
            captura_ = adancime_;
        }
        if (captura_ > 0) return sir ? w_.StartArray() : w_.StartObject();
        if (sir && adancime_ == 2 && cheieElemente_) inElemente_ = true;
        return sir ? d_.StartArray() : d_.StartObject();
    }
    bool Inchide(bool sir, rapidjson::SizeType n) {
        const int aici = adancime_--;
        if (sare_ > 0) {
            if (aici == sare_) sare_ = 0;
            return true;
        }
        if (aici == 1 && !sir) n -= sarite_;
        if (captura_ > 0) {
            if (!(sir ? w_.EndArray(n) : w_.EndObject(n))) return false;
            if (aici > captura_) return true;
            captura_ = 0;
            return d_.String(text_.GetString(), static_cast<rapidjson::SizeType>(text_.GetSize()), true);
        }
        if (sir && aici == 2) inElemente_ = false;
        return sir ? d_.EndArray(n) : d_.EndObject(n);
    }

    rapidjson::Document& d_;
    rapidjson::StringBuffer text_;
    rapidjson::Writer<rapidjson::StringBuffer> w_;
    int adancime_ = 0;
    int captura_ = 0;  // the depth of the element being written, 0 when none is
    bool cheieElemente_ = false;
    bool inElemente_ = false;
    bool sareValoarea_ = false;       // the value of a member not read comes next
    int sare_ = 0;                    // the depth of the value not read that is being passed, 0 when none is
    rapidjson::SizeType sarite_ = 0;  // the top object's members not read
};

// Stops at the top-level "t" of an element's text, once it has its value.
class CautaFelul : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, CautaFelul> {
public:
    std::string fel;
    bool Default() {
        dupaT_ = false;
        return true;
    }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (adancime_ == 1 && dupaT_) {
            fel.assign(s, n);
            return false;
        }
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        dupaT_ = adancime_ == 1 && n == 1 && s[0] == 't';
        return true;
    }
    bool StartObject() { return ++adancime_, dupaT_ = false, true; }
    bool StartArray() { return ++adancime_, dupaT_ = false, true; }
    bool EndObject(rapidjson::SizeType) { return --adancime_, true; }
    bool EndArray(rapidjson::SizeType) { return --adancime_, true; }

private:
    int adancime_ = 0;
    bool dupaT_ = false;
};

}  // namespace

Parsat Parseaza(std::FILE* f, std::uint64_t marime, rapidjson::Document& d, std::string* amprenta) {
    platforma::Sha256Flux rezumat;
    Flux in(f, marime, &rezumat);
    bool bun = false;
    auto generator = [&](rapidjson::Document& h) {
        Cititor cititor(h);
        rapidjson::Reader r;
        constexpr unsigned kSteaguri = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
        bun = r.Parse<kSteaguri>(in, cititor) && !in.Ramas();
        return bun;
    };
    d.Populate(generator);
    if (in.Eroare()) return Parsat::NuSeCiteste;
    if (!bun) d.SetNull();
    if (amprenta != nullptr) {
        in.Goleste();
        *amprenta = in.Eroare() ? std::string() : rezumat.Hex();
    }
    return in.Eroare() ? Parsat::NuSeCiteste : bun ? Parsat::Da : Parsat::Nu;
}

const rapidjson::Value* Element(const rapidjson::Value& e, rapidjson::Document& loc) {
    if (e.IsObject()) return &e;
    if (!e.IsString()) return nullptr;
    loc.SetNull();
    loc.GetAllocator().Clear();
    loc.Parse<rapidjson::kParseIterativeFlag>(e.GetString(), e.GetStringLength());
    return !loc.HasParseError() && loc.IsObject() ? &loc : nullptr;
}

std::string FelulElementului(const rapidjson::Value& e) {
    if (e.IsObject()) return Sir(e, "t");
    if (!e.IsString()) return {};
    CautaFelul h;
    rapidjson::MemoryStream ms(e.GetString(), e.GetStringLength());
    rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(ms, h);
    return h.fel;
}

}  // namespace fisier_transfer
