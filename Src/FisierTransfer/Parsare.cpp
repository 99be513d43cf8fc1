// The file's bytes into the read document, parsed as they are read: nothing holds the whole file,
// its digest is taken on the way, and each item of a list (an element of the drawing, a story, a pen,
// a layer, a definition) is kept as its bytes in the file, built only when it is used. A DOM costs
// several times the text of small numbers, so the document costs no more than the file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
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

// At the import's reading, an outline list of an element whose text is longer than this is left in
// the file, read again when the element is built: its points go from the file into what Archicad is
// handed, never held twice. The key under which the copy says where it lies: no text of the file
// (valid UTF-8) is that key, so no member of the file reads as such a list.
constexpr std::uint64_t kPragFisier = 65536;
constexpr char kCheieFisier[] = "\xFE";

// The parser's input: the file read in pieces, at most `marime` bytes (the size that was checked),
// each piece added to the digest (when one is taken) as it passes. Past the end it gives '\0', as RapidJSON's streams do.
// With `veghe`, each piece asks whether anyone still waits for the reading (OpresteDacaParasita).
class Flux {
public:
    using Ch = char;
    Flux(std::FILE* f, std::uint64_t marime, platforma::Sha256Flux* rezumat, bool veghe = true)
        : f_(f), ramas_(marime), rezumat_(rezumat), veghe_(veghe), buf_(std::size_t{1} << 16) {
        Umple();
        // A UTF-8 byte-order mark at the start is no part of the JSON text.
        if (n_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) i_ = 3;
    }
    Ch Peek() const { return i_ < n_ ? buf_[i_] : '\0'; }
    Ch Take() {
        if (i_ >= n_) return '\0';
        const Ch c = buf_[i_++];
        if (i_ == n_) Umple();
        return c;
    }
    std::size_t Tell() const { return inainte_ + i_; }
    // Every byte taken from now on is added to `copie` too, a piece at a time; nullptr stops it.
    void Copiaza(rapidjson::StringBuffer* copie) {
        Varsa();
        copie_ = copie;
    }
    // Every byte taken from now on is added to the digest `parte` too, as the copy has it; nullptr stops it.
    void Rezuma(platforma::Sha256Flux* parte) {
        Varsa();
        parte_ = parte;
    }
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
    // The bytes taken since the copy or digest began or the piece was read, into them. A line break
    // between tokens (JSON's texts hold none) is white space: the copy's lines stay its items.
    void Varsa() {
        if ((copie_ != nullptr || parte_ != nullptr) && i_ > inceput_) {
            char* b = buf_.data() + inceput_;
            const std::size_t n = i_ - inceput_;
            std::replace(b, b + n, '\n', ' ');
            if (copie_ != nullptr) std::memcpy(copie_->Push(n), b, n);
            if (parte_ != nullptr) parte_->Adauga(b, n);
        }
        inceput_ = i_;
    }
    void Umple() {
        Varsa();
        inainte_ += n_;
        i_ = n_ = inceput_ = 0;
        if (ramas_ == 0) return;
        n_ = std::fread(buf_.data(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(ramas_, buf_.size())), f_);
        if (n_ == 0) {
            eroare_ = std::ferror(f_) != 0;
            ramas_ = 0;  // the file is shorter than it was: its end comes early
            return;
        }
        ramas_ -= n_;
        if (rezumat_ != nullptr) rezumat_->Adauga(buf_.data(), n_);
        if (veghe_) OpresteDacaParasita();
    }
    std::FILE* f_;
    std::uint64_t ramas_;
    platforma::Sha256Flux* rezumat_;
    bool veghe_;
    rapidjson::StringBuffer* copie_ = nullptr;
    platforma::Sha256Flux* parte_ = nullptr;
    std::vector<Ch> buf_;
    std::size_t i_ = 0, n_ = 0, inceput_ = 0;
    std::uint64_t inainte_ = 0;  // the bytes of the pieces before this one
    bool eroare_ = false;
};

// The events of a reader's handler: the scalars as intrare::Scalari hands them, every opening bracket
// to the derived handler's `Deschide(sir)` and every closing one to its `Inchide()`.
template <class Derivat>
class Paranteze : public intrare::Scalari<Derivat> {
public:
    bool StartObject() { return D().Deschide(false); }
    bool StartArray() { return D().Deschide(true); }
    bool EndObject(rapidjson::SizeType) { return D().Inchide(); }
    bool EndArray(rapidjson::SizeType) { return D().Inchide(); }

private:
    Derivat& D() { return static_cast<Derivat&>(*this); }
};

// What a member of the document holds, as its key names it: a value the reading keeps, an object of
// further members, a list, or nothing read (passed over).
enum class Fel { Sarit, Valoare, Fisier, Atribute, Etaje, Creioane, Definitii, Lista };

struct Regula {
    Fel parinte;
    const char* cheie;
    Fel fel;
};

// The members each object of the document is read for; any other is passed over.
constexpr Regula kReguli[] = {
    {Fel::Fisier, "format", Fel::Valoare},      {Fel::Fisier, "versiune_format", Fel::Valoare},
    {Fel::Fisier, "addon", Fel::Valoare},       {Fel::Fisier, "archicad", Fel::Valoare},
    {Fel::Fisier, "proiect", Fel::Valoare},     {Fel::Fisier, "scris", Fel::Valoare},
    {Fel::Fisier, "atribute", Fel::Atribute},   {Fel::Fisier, "definitii", Fel::Definitii},
    {Fel::Fisier, "elemente", Fel::Lista},      {Fel::Atribute, "etaje", Fel::Etaje},
    {Fel::Atribute, "creioane", Fel::Creioane}, {Fel::Atribute, "straturi", Fel::Lista},
    {Fel::Etaje, "lista", Fel::Lista},          {Fel::Creioane, "creioane", Fel::Lista},
    {Fel::Definitii, "linii", Fel::Lista},      {Fel::Definitii, "hasuri", Fel::Lista},
};

static_assert(std::size(kReguli) <= 32, "an object's rules seen are kept in 32 bits");

// The rule of a member of an object of that kind; -1 for a member that is passed over.
int RegulaMembru(Fel parinte, std::string_view cheie) {
    for (int i = 0; i < static_cast<int>(std::size(kReguli)); ++i)
        if (kReguli[i].parinte == parinte && cheie == kReguli[i].cheie) return i;
    return -1;
}

// The reader's events into the document, which keeps only what is read: the top object's scalars,
// the objects that hold lists, and each list as one string, each item's bytes as the file has them
// (a line break between its tokens a space) followed by a line feed (an item that is no object or
// array: the line feed alone). A member nothing reads, or a value of another kind than the one read
// there, is passed over. Nesting past the limit stops the reading, and so does a file that is no object.
class Cititor : public Paranteze<Cititor> {
public:
    // With `cale`, the long outline lists of the drawing's elements stay in the file (see Lasa).
    Cititor(rapidjson::Document& d, Flux& in, const std::string* cale) : d_(d), in_(in), cale_(cale) {}
    // A reading stopped inside a list's item leaves the input copying into this reader's list: the
    // input outlives it (the rest of the file is read for the digest), so the copy stops here.
    ~Cititor() {
        in_.Copiaza(nullptr);
        in_.Rezuma(nullptr);
    }
    Cititor(const Cititor&) = delete;
    Cititor& operator=(const Cititor&) = delete;

    bool String(const char* s, rapidjson::SizeType n, bool copie) {
        return Valoare([&](auto& h) { return h.String(s, n, copie); });
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (captura_ > 0 && adancime_ == captura_) rand_ = EsteRand(std::string_view(s, n));
        if (sare_ > 0 || captura_ > 0) return true;
        // A key repeated in an object counts once: the first member of it is read, whatever it holds,
        // as a document's look-up would find it, and every later one is passed over.
        const int regula = RegulaMembru(cadre_.back().fel, std::string_view(s, n));
        const std::uint32_t bit = regula < 0 ? 0 : std::uint32_t{1} << regula;
        urmator_ = bit != 0 && (cadre_.back().vazute & bit) == 0 ? kReguli[regula].fel : Fel::Sarit;
        cadre_.back().vazute |= bit;
        cheie_.assign(s, n);
        return true;
    }

private:
    friend class intrare::Scalari<Cititor>;
    friend class Paranteze<Cititor>;
    struct Cadru {
        Fel fel;
        rapidjson::SizeType membri = 0;  // those the document keeps
        std::uint32_t vazute = 0;        // the rules whose key has come in this object
    };

    // The member's key into the document, its value being kept.
    bool Membru() {
        ++cadre_.back().membri;
        return d_.Key(cheie_.data(), static_cast<rapidjson::SizeType>(cheie_.size()), true);
    }
    // A scalar where one is kept: true once its key is in the document.
    bool Scalar() {
        if (sare_ > 0) return false;
        if (cadre_.back().fel == Fel::Lista) {
            text_.Put('\n');
            return false;
        }
        return urmator_ == Fel::Valoare && Membru();
    }
    template <class F>
    bool Valoare(F&& f) {
        if (captura_ > 0) return Numara(adancime_), true;
        if (cadre_.empty()) return false;  // a file that is no object holds nothing to read
        return !Scalar() || f(d_);
    }
    bool Deschide(bool sir) {
        if (++adancime_ > intrare::AdancimeMaxima) return false;
        if (sare_ > 0) return true;
        if (captura_ > 0) {
            if (lista_ == 0 && rand_ && sir && adancime_ == captura_ + 1 && cale_ != nullptr && elemente_ && articolObiect_)
                Urmareste();
            Numara(adancime_ - 1);
            return true;
        }
        if (cadre_.empty()) {
            if (sir) return false;  // a file that is no object holds nothing to read
            cadre_.push_back(Cadru{Fel::Fisier});
            return d_.StartObject();
        }
        if (cadre_.back().fel == Fel::Lista) {
            // The item's bytes as the file has them, from its opening bracket, which the reader took.
            captura_ = adancime_;
            articolObiect_ = !sir;
            rand_ = false;
            text_.Put(sir ? '[' : '{');
            in_.Copiaza(&text_);
            return true;
        }
        // Only an array is a list and only an object holds members; anything else is passed over.
        const Fel fel = urmator_;
        if (fel == Fel::Sarit || fel == Fel::Valoare || sir != (fel == Fel::Lista)) {
            sare_ = adancime_;
            return true;
        }
        if (!Membru()) return false;
        // The top object holds one list, the drawing's elements.
        elemente_ = fel == Fel::Lista && cadre_.back().fel == Fel::Fisier;
        cadre_.push_back(Cadru{fel});
        if (fel != Fel::Lista) return d_.StartObject();
        text_.Clear();
        return true;
    }
    bool Inchide() {
        const int aici = adancime_--;
        if (sare_ > 0) {
            if (aici == sare_) sare_ = 0;
            return true;
        }
        if (captura_ > 0) {
            if (aici == lista_) return Lasa(), true;
            if (aici == captura_) {
                in_.Copiaza(nullptr);
                captura_ = 0;
                text_.Put('\n');
            }
            return true;
        }
        const Fel fel = cadre_.back().fel;
        const rapidjson::SizeType membri = cadre_.back().membri;
        cadre_.pop_back();
        if (fel != Fel::Lista) return d_.EndObject(membri);
        const bool bun = d_.String(text_.GetString(), static_cast<rapidjson::SizeType>(text_.GetSize()), true);
        text_.Clear();
        text_.ShrinkToFit();
        return bun;
    }

    // The outline lists an element may hold by the million.
    static bool EsteRand(std::string_view cheie) { return cheie == "p" || cheie == "capete" || cheie == "arce"; }
    // An outline list of the item being written begins (its bracket taken): it is watched.
    void Urmareste() {
        in_.Copiaza(&text_);
        lista_ = adancime_;
        marcaj_ = text_.GetSize() - 1;
        inceputLista_ = in_.Tell() - 1;
        numar_ = 0;
    }
    // A value of the list watched that is one of its items at `adancime` is counted; once the list's
    // text is past kPragFisier, it no longer goes into the copy but into its own digest.
    void Numara(int adancime) {
        if (lista_ == 0) return;
        if (adancime == lista_) ++numar_;
        if (parte_ != nullptr || in_.Tell() - inceputLista_ <= kPragFisier) return;
        in_.Copiaza(nullptr);
        parte_ = std::make_unique<platforma::Sha256Flux>();
        parte_->Adauga(text_.GetString() + marcaj_, text_.GetSize() - marcaj_);
        text_.Pop(text_.GetSize() - marcaj_);
        in_.Rezuma(parte_.get());
    }
    // The list watched ends (its bracket taken). One past kPragFisier is left in the file: in the
    // copy stands where it lies, its length, its items and its digest, by which the import reads it again.
    void Lasa() {
        lista_ = 0;
        if (parte_ == nullptr) return;
        in_.Rezuma(nullptr);
        rapidjson::Writer<rapidjson::StringBuffer> w(text_);
        w.StartObject();
        w.Key(kCheieFisier, 1, false);
        w.StartArray();
        w.Uint64(inceputLista_);
        w.Uint64(in_.Tell() - inceputLista_);
        w.Uint64(numar_);
        const std::string rezumat = parte_->Hex();
        w.String(rezumat.data(), static_cast<rapidjson::SizeType>(rezumat.size()));
        w.String(cale_->data(), static_cast<rapidjson::SizeType>(cale_->size()));
        w.EndArray();
        w.EndObject();
        parte_.reset();
        in_.Copiaza(&text_);
    }

    rapidjson::Document& d_;
    Flux& in_;
    const std::string* cale_;
    rapidjson::StringBuffer text_;  // the list being read
    std::vector<Cadru> cadre_;      // the objects and the list the document is at
    std::string cheie_;             // the key of the member whose value comes next
    Fel urmator_ = Fel::Sarit;      // what that value is read as
    int adancime_ = 0;
    int captura_ = 0;                               // the depth of the list's item being written, 0 when none is
    int sare_ = 0;                                  // the depth of the value not read that is being passed, 0 when none is
    bool elemente_ = false;                         // the list being read is the drawing's elements
    bool articolObiect_ = false;                    // the item being written is an object
    bool rand_ = false;                             // the item's member whose value comes next is an outline list
    int lista_ = 0;                                 // the depth of the outline list watched, 0 when none is
    std::size_t marcaj_ = 0;                        // where the list watched begins in the copy
    std::uint64_t inceputLista_ = 0, numar_ = 0;    // where it begins in the file, and its items so far
    std::unique_ptr<platforma::Sha256Flux> parte_;  // the digest of a list left in the file
};

// Stops at the top-level member of a key in an object's text, once it has the string it holds.
class CautaText : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, CautaText> {
public:
    explicit CautaText(std::string_view cheie) : cheie_(cheie) {}
    std::string text;
    bool Default() { return !dupa_; }
    bool String(const char* s, rapidjson::SizeType n, bool) {
        if (dupa_) text.assign(s, n);
        return !dupa_;
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        dupa_ = adancime_ == 1 && std::string_view(s, n) == cheie_;
        return true;
    }
    bool StartObject() { return !dupa_ && (++adancime_, true); }
    bool StartArray() { return !dupa_ && (++adancime_, true); }
    bool EndObject(rapidjson::SizeType) { return --adancime_, true; }
    bool EndArray(rapidjson::SizeType) { return --adancime_, true; }

private:
    std::string_view cheie_;
    int adancime_ = 0;
    bool dupa_ = false;  // the value of the key comes next
};

// ---- an item of a list ----

// The members an item of a list is read for (an element, a story, a layer, a definition); any other
// is passed over without being built.
constexpr std::string_view kMembri[] = {
    "t", "etaj", "strat", "ordine", "creion", "contur", "fundal", "linie", "hasura", "material", "a", "b", "o", "r", "axa",
    "raport", "de_la", "pana_la", "oglindit", "arie", "rgb", "rgb_fundal", "orientare", "s", "mm", "unghi", "ancora", "aliniere",
    "stil", "latime", "rinduri", "fix", "index", "nume", "cota_m", "inaltime_m", "grup", "ascuns", "blocat", "wireframe",
    "steaguri", "tip", "bitmap", "x", "y", "c1", "c2", "plina", "scara", "perioada",
    // The lists of numbers or of small arrays of numbers that an outline or a definition may hold by
    // the million: kept as their text, read one item at a time (see Randuri).
    "p", "capete", "arce", "puncte", "segmente", "suprafete", "virfuri", "inele", "arce_inele", "linii", "lungimi", "liniute"};
constexpr std::size_t kPrimulRand = 50;  // the index of "p"
static_assert(kMembri[kPrimulRand] == "p");
static_assert(std::size(kMembri) <= 64, "an item's members seen are kept in 64 bits");

// A member built as the file has it holds at most this many values: none that is read holds more
// (an orientation seven, a bitmap eight); a larger one is passed over, as a value of another kind is.
constexpr std::size_t kValoriMembru = 64;

// The key a list kept as its text stands under, in an object of its own: no text of the file (valid
// UTF-8) is that key, so no member of the file reads as such a list.
constexpr char kCheieRand[] = "\xFF";

// Whether the JSON text holds more than `limita` values, counted up to one past it.
bool MaiMulteValori(std::string_view text, std::size_t limita) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if ((c == ',' || c == '[' || c == '{') && ++n > limita) {
            return true;
        }
    }
    return false;
}

// An object item's text into the document, keeping only the first member of each key it is read
// for: a scalar as it is; an array or object measured first and built when it is small; a larger
// list of kMembri's last part as its text, where the item's text stands, not copied.
class Articol : public Paranteze<Articol> {
public:
    Articol(std::string_view text, const rapidjson::MemoryStream& ms, rapidjson::Document& d) : text_(text), ms_(ms), d_(d) {}

    bool String(const char* s, rapidjson::SizeType n, bool copie) {
        // A text where a list is read is none: null, so that no text is ever taken for a list's.
        if (adancime_ == 1 && rand_) return Valoare([](auto& h) { return h.Null(); });
        return Valoare([&](auto& h) { return h.String(s, n, copie); });
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        if (adancime_ != 1) return true;
        const std::string_view k(s, n);
        citit_ = rand_ = false;
        for (std::size_t i = 0; i < std::size(kMembri); ++i)
            if (k == kMembri[i]) {
                const std::uint64_t bit = std::uint64_t{1} << i;
                citit_ = (vazute_ & bit) == 0;  // a key repeated counts once: the first member of it
                rand_ = i >= kPrimulRand;
                vazute_ |= bit;
            }
        cheie_.assign(s, n);
        return true;
    }

private:
    friend class intrare::Scalari<Articol>;
    friend class Paranteze<Articol>;
    template <class F>
    bool Valoare(F&& f) {
        if (adancime_ != 1 || !citit_) return true;
        return Membru() && f(d_);
    }
    bool Membru() {
        ++membri_;
        return d_.Key(cheie_.data(), static_cast<rapidjson::SizeType>(cheie_.size()), true);
    }
    // The reader reads iteratively: it calls at a bracket before it takes it.
    bool Deschide(bool sir) {
        if (adancime_++ == 0) return d_.StartObject();
        if (adancime_ == 2) {
            inceput_ = ms_.Tell();
            sir_ = sir;
        }
        return true;
    }
    bool Inchide() {
        if (--adancime_ == 0) return d_.EndObject(membri_);
        if (adancime_ != 1 || !citit_) return true;
        const std::string_view valoare = text_.substr(inceput_, ms_.Tell() + 1 - inceput_);
        if (!MaiMulteValori(valoare, kValoriMembru)) {
            rapidjson::MemoryStream ms(valoare.data(), valoare.size());
            return Membru() && rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(ms, d_);
        }
        if (!rand_ || !sir_) return true;
        if (!Membru() || !d_.StartObject() || !d_.Key(kCheieRand, 1, false)) return false;
        return d_.String(valoare.data(), static_cast<rapidjson::SizeType>(valoare.size()), false) && d_.EndObject(1);
    }

    std::string_view text_;
    const rapidjson::MemoryStream& ms_;
    rapidjson::Document& d_;
    std::string cheie_;
    int adancime_ = 0;
    rapidjson::SizeType membri_ = 0;
    std::uint64_t vazute_ = 0;  // the members of kMembri whose key has come
    bool citit_ = false;        // the member whose value comes next is read
    bool rand_ = false;         // and is one of the lists kept as their text
    std::size_t inceput_ = 0;   // where the array or object of that member starts
    bool sir_ = false;          // that value is an array
};

// A list kept as its text, its items read one at a time: a number, or an array of at most
// kNumereRand numbers; null for anything else. Without `f`, the items are only counted.
constexpr rapidjson::SizeType kNumereRand = 16;

class Rand : public Paranteze<Rand> {
public:
    explicit Rand(const std::function<bool(const rapidjson::Value&)>* f) : f_(f) {}
    std::size_t numar = 0;

    bool String(const char*, rapidjson::SizeType, bool) {
        return Valoare([](auto& h) { return h.Null(); }, false);
    }
    bool Key(const char*, rapidjson::SizeType, bool) { return true; }

private:
    friend class intrare::Scalari<Rand>;
    friend class Paranteze<Rand>;
    // A scalar event into a value.
    struct Spre {
        rapidjson::Value v;
        bool Null() { return v.SetNull(), true; }
        bool Bool(bool b) { return v.SetBool(b), true; }
        bool Int(int i) { return v.SetInt(i), true; }
        bool Uint(unsigned i) { return v.SetUint(i), true; }
        bool Int64(std::int64_t i) { return v.SetInt64(i), true; }
        bool Uint64(std::uint64_t i) { return v.SetUint64(i), true; }
        bool Double(double x) { return v.SetDouble(x), true; }
        bool RawNumber(const char*, rapidjson::SizeType, bool) { return v.SetNull(), true; }
    };
    template <class F>
    bool Valoare(F&& f, bool scalar = true) {
        if (adancime_ == 1) {
            ++numar;
            if (f_ == nullptr) return true;
            Spre s;
            f(s);
            return (*f_)(s.v);
        }
        if (adancime_ == 2 && f_ != nullptr && !stricat_) {
            Spre s;
            f(s);
            stricat_ = !scalar || rand_.Size() == kNumereRand;
            if (!stricat_) rand_.PushBack(s.v, pool_);
        }
        return true;
    }
    bool Deschide(bool sir) {
        if (++adancime_ == 2) {
            ++numar;
            pool_.Clear();
            rand_.SetArray();
            stricat_ = !sir;
        } else if (adancime_ > 2) {
            stricat_ = true;
        }
        return true;
    }
    bool Inchide() {
        if (--adancime_ != 1 || f_ == nullptr) return true;
        return (*f_)(stricat_ ? nul_ : rand_);
    }
    const std::function<bool(const rapidjson::Value&)>* f_;
    int adancime_ = 0;
    bool stricat_ = false;
    alignas(std::max_align_t) char prim_[512];
    rapidjson::MemoryPoolAllocator<> pool_{prim_, sizeof prim_};
    rapidjson::Value rand_{rapidjson::kArrayType};
    const rapidjson::Value nul_;
};

}  // namespace

Parsat Parseaza(std::FILE* f, std::uint64_t marime, rapidjson::Document& d, std::string* amprenta, const std::string* cale) {
    platforma::Sha256Flux rezumat;
    // The digest is taken only when it is asked for.
    Flux in(f, marime, amprenta != nullptr ? &rezumat : nullptr);
    bool bun = false;
    auto generator = [&](rapidjson::Document& h) {
        Cititor cititor(h, in, cale);
        rapidjson::Reader r;
        // The recursive reader: the reading stops at the nesting limit, so its depth is bounded.
        constexpr unsigned kSteaguri = rapidjson::kParseValidateEncodingFlag;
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

bool PreaMulteValori(std::string_view text) {
    // Each value takes a byte at least: a shorter text needs no counting.
    return text.size() > ValoriMaxime && MaiMulteValori(text, ValoriMaxime);
}

bool ConstruiesteArticol(std::string_view text, rapidjson::Document& d) {
    if (text.empty() || PreaMulteValori(text)) return false;
    rapidjson::MemoryStream ms(text.data(), text.size());
    if (text[0] == '{') {
        Articol a(text, ms, d);
        bool bun = false;
        auto generator = [&](rapidjson::Document&) {
            return bun = rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(ms, a);
        };
        d.Populate(generator);
        return bun;
    }
    // An array item (a pen's row) is built whole when it is small, as any member is.
    if (MaiMulteValori(text, kValoriMembru)) return false;
    d.ParseStream<rapidjson::kParseIterativeFlag>(ms);
    return !d.HasParseError();
}

Randuri::Randuri(const rapidjson::Value* v) {
    if (v != nullptr && v->IsArray()) {
        sir_ = v;
    } else if (v != nullptr && v->IsObject() && v->MemberCount() == 1 && v->MemberBegin()->name == kCheieFisier) {
        // Where a list left in the file lies: [start, length, items, digest, path].
        const rapidjson::Value& a = v->MemberBegin()->value;
        if (a.IsArray() && a.Size() == 5 && a[0].IsUint64() && a[1].IsUint64() && a[2].IsUint64() && a[3].IsString() &&
            a[4].IsString())
            fisier_ = &a;
    } else if (v != nullptr && v->IsObject() && v->MemberCount() == 1 && v->MemberBegin()->name == kCheieRand &&
               v->MemberBegin()->value.IsString()) {
        const rapidjson::Value& t = v->MemberBegin()->value;
        text_ = std::string_view(t.GetString(), t.GetStringLength());
    }
}

bool Randuri::Lista() const { return sir_ != nullptr || fisier_ != nullptr || !text_.empty(); }

std::size_t Randuri::Numar() const {
    if (sir_ != nullptr) return sir_->Size();
    if (fisier_ != nullptr) return static_cast<std::size_t>((*fisier_)[2].GetUint64());
    Rand r(nullptr);
    rapidjson::MemoryStream ms(text_.data(), text_.size());
    rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(ms, r);
    return r.numar;
}

bool Randuri::Fiecare(const std::function<bool(const rapidjson::Value&)>& f) const {
    if (sir_ != nullptr) {
        for (const rapidjson::Value& v : sir_->GetArray())
            if (!f(v)) return false;
        return true;
    }
    if (fisier_ != nullptr) return DinFisier(f);
    if (text_.empty()) return false;
    Rand r(&f);
    rapidjson::MemoryStream ms(text_.data(), text_.size());
    return rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(ms, r);
}

// The list left in the file read again where it lies, each item to `f` as from its text: no more
// items than were counted at the reading, and the same bytes, or false. What `f` took of a list that
// turns out changed is thrown away by the caller, as of any list it refuses.
bool Randuri::DinFisier(const std::function<bool(const rapidjson::Value&)>& f) const {
    const rapidjson::Value& a = *fisier_;
    const std::uint64_t inceput = a[0].GetUint64(), lungime = a[1].GetUint64(), numar = a[2].GetUint64();
    std::uint64_t marime = 0;
    const platforma::Fisier fisier = platforma::DeschideCitire(platforma::Lat(a[4].GetString()), &marime);
    if (!fisier || inceput > marime || lungime > marime - inceput ||
        std::fseek(fisier.get(), static_cast<long>(inceput), SEEK_SET) != 0)
        return false;
    platforma::Sha256Flux rezumat;
    Flux in(fisier.get(), lungime, nullptr, false);
    in.Rezuma(&rezumat);
    std::uint64_t date = 0;
    const std::function<bool(const rapidjson::Value&)> numarat = [&](const rapidjson::Value& v) {
        return ++date <= numar && f(v);
    };
    Rand r(&numarat);
    const bool bun = rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(in, r) && !in.Ramas() && date == numar;
    in.Rezuma(nullptr);
    return bun && !in.Eroare() && rezumat.Hex() == a[3].GetString();
}

Articole::Articole(const rapidjson::Value* lista) {
    if (lista != nullptr && lista->IsArray())
        sir_ = lista;
    else if (lista != nullptr && lista->IsString())
        rest_ = std::string_view(lista->GetString(), lista->GetStringLength());
}

std::size_t Articole::Numar() const {
    if (sir_ != nullptr) return sir_->Size();
    return static_cast<std::size_t>(std::count(rest_.begin(), rest_.end(), '\n'));
}

bool Articole::Text(std::string_view& text) {
    const std::size_t capat = rest_.find('\n');
    if (capat == std::string_view::npos) return false;
    text = rest_.substr(0, capat);
    rest_.remove_prefix(capat + 1);
    return true;
}

const rapidjson::Value* Articole::Urmatorul() {
    if (sir_ != nullptr) return i_ < sir_->Size() ? &(*sir_)[i_++] : nullptr;
    std::string_view text;
    if (!Text(text)) return nullptr;
    // Built from its text where the document keeps it, in a document whose memory the next item
    // reuses; the text was written by the reading, within its nesting limit.
    loc_.SetNull();
    pool_.Clear();
    return ConstruiesteArticol(text, loc_) ? &loc_ : &nul_;
}

bool Articole::UrmatorulFel(std::string& fel) {
    if (sir_ != nullptr) {
        const rapidjson::Value* e = Urmatorul();
        if (e == nullptr) return false;
        fel = e->IsObject() ? Sir(*e, "t") : std::string();
        return true;
    }
    std::string_view text;
    if (!Text(text)) return false;
    fel = TextDin(text, "t");
    return true;
}

std::string TextDin(std::string_view obiect, std::string_view cheie) {
    if (obiect.empty() || obiect[0] != '{') return {};
    CautaText h(cheie);
    rapidjson::MemoryStream ms(obiect.data(), obiect.size());
    rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag>(ms, h);
    return std::move(h.text);
}

}  // namespace fisier_transfer
