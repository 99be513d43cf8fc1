/*
 * Answers the keychain calls from a list held in memory, optionally mirrored in a JSON file. The
 * four SecItem calls go through Operatie, which takes the lock, records the call and applies
 * scripted failures before the real work. After a successful change the whole list is written
 * again if a file has been set. The control functions take the same lock directly, so they are
 * neither recorded nor made to fail. A program that wants its items kept calls PastreazaSeifulIn
 * before using the keychain, since that replaces what is in memory.
 */
#include "Keychain.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Control.hpp"

namespace {

struct ElementDinSeif {
    std::string serviciu, cont, eticheta, date;
};

// A scripted failure: sari matching calls are let through first, then ramase calls fail with cod.
struct Regula {
    std::string operatie;
    OSStatus cod = 0;
    int sari = 0;
    int ramase = 1;  // -1: forever
};

// The one shared state of the keychain. Everything in it is read and written under lacat.
struct Seif {
    std::mutex lacat;
    std::vector<ElementDinSeif> elemente;
    std::vector<Regula> reguli;
    std::vector<std::string> apeluri;
    std::string fisier;  // where the host program keeps it; empty in tests
};

Seif& K() {
    static Seif k;
    return k;
}

// A service or account missing from the query matches any value, so a query with neither matches
// the whole list. A class other than generic password matches nothing.
bool Potriveste(const ElementDinSeif& e, const SecItemQuery& q) {
    return q.itemClass == kSecClassGenericPassword && (!q.service || *q.service == e.serviciu) &&
           (!q.account || *q.account == e.cont);
}

// Under the lock: counts the call and answers a scripted failure, else 0.
OSStatus Intrare(Seif& k, const char* operatie) {
    // Recorded before the rules are looked at, so calls that are made to fail count too.
    k.apeluri.emplace_back(operatie);
    for (auto it = k.reguli.begin(); it != k.reguli.end(); ++it) {
        if (it->operatie != operatie) continue;
        // With sari = 2 and ramase = 1, two calls pass, the third fails and the rule is gone. A
        // rule that is still skipping does not end the search: a later rule for the same operation
        // may fail this very call.
        if (it->sari > 0) {
            --it->sari;
            continue;
        }
        OSStatus cod = it->cod;
        // The code was copied above because erasing destroys the rule. A count of -1 never enters
        // the countdown, so such a rule stays.
        if (it->ramase > 0 && --it->ramase == 0) k.reguli.erase(it);
        return cod;
    }
    return errSecSuccess;
}

// Item data may be any bytes, which a JSON string cannot carry as they are. Reading them as
// unsigned keeps the shifted index within 0 to 15 for bytes from 0x80 up: 0xaf gives "af".
std::string Hex(const std::string& date) {
    static const char cifre[] = "0123456789abcdef";
    std::string r;
    for (unsigned char c : date) {
        r += cifre[c >> 4];
        r += cifre[c & 15];
    }
    return r;
}

int Cifra(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The reverse of Hex, taking lower-case digits only: "4a" becomes 4 * 16 + 10 = 74. An odd length
// or a foreign character fails, possibly with part of the output already written.
bool DinHex(const std::string& hex, std::string* date) {
    if (hex.size() % 2 != 0) return false;
    date->clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int a = Cifra(hex[i]), b = Cifra(hex[i + 1]);
        if (a < 0 || b < 0) return false;
        date->push_back(static_cast<char>(a * 16 + b));
    }
    return true;
}

// The key names here must stay the same as those DinText reads, or saved items would come back
// with empty fields.
std::string CaText(const std::vector<ElementDinSeif>& elemente) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    w.StartObject();
    w.Key("format");
    w.String("gazda-seif");
    w.Key("elemente");
    w.StartArray();
    for (const auto& e : elemente) {
        w.StartObject();
        w.Key("serviciu");
        w.String(e.serviciu);
        w.Key("cont");
        w.String(e.cont);
        w.Key("eticheta");
        w.String(e.eticheta);
        w.Key("date");
        w.String(Hex(e.date));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(b.GetString(), b.GetSize());
}

// A missing or non-text field reads as empty. The explicit length keeps text with embedded zero
// characters whole.
std::string Camp(const rapidjson::Value& o, const char* nume) {
    auto it = o.FindMember(nume);
    return it != o.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength()) : "";
}

// On failure the output may hold some of the items, so callers should parse into a list of their
// own, as PastreazaSeifulIn does.
bool DinText(const std::string& text, std::vector<ElementDinSeif>* elemente) {
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("elemente") || !d["elemente"].IsArray()) return false;
    elemente->clear();
    for (const auto& o : d["elemente"].GetArray()) {
        if (!o.IsObject()) return false;
        ElementDinSeif e{Camp(o, "serviciu"), Camp(o, "cont"), Camp(o, "eticheta"), {}};
        if (!DinHex(Camp(o, "date"), &e.date)) return false;
        elemente->push_back(std::move(e));
    }
    return true;
}

// Replaces the file in one step; the file is the owner's alone, never a link followed.
bool ScrieFisierul(const std::string& cale, const std::string& text) {
    // The temporary file sits beside the target so that the rename stays within one file system
    // and swaps the content at once; a reader sees the old file or the new one, never half of
    // either.
    std::string temporar = cale + ".nou";
    int fd = ::open(temporar.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The mode given to open applies only to a file it creates. A leftover temporary file keeps
    // its old mode until this sets it.
    bool ok = ::fchmod(fd, 0600) == 0;
    for (std::size_t scris = 0; ok && scris < text.size();) {
        // write may take only part of the text, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, text.data() + scris, text.size() - scris);
        ok = n > 0;
        if (ok) scris += static_cast<std::size_t>(n);
    }
    // The sync comes before the rename, so the final name is not given to content still waiting to
    // reach the disk. Standing left of &&, both fsync and close run even after an earlier failure,
    // and the descriptor is not leaked.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporar.c_str(), cale.c_str()) == 0) return true;
    ::unlink(temporar.c_str());
    return false;
}

// Under the lock, after every change.
void Pastreaza(Seif& k) {
    // Without a file the list lives in memory only. A failed write is just reported on stderr: the
    // change stays in memory and the keychain call still succeeds.
    if (k.fisier.empty()) return;
    if (!ScrieFisierul(k.fisier, CaText(k.elemente)))
        std::fprintf(stderr, "gazda: seiful nu s-a putut scrie in %s\n", k.fisier.c_str());
}

// Every keychain call: under the lock, counted, failing when the script says so.
template <class F>
OSStatus Operatie(const char* nume, F f) {
    // The mutex is not recursive, so f must work on k directly and not call another keychain or
    // control function that takes the lock.
    Seif& k = K();
    std::lock_guard<std::mutex> g(k.lacat);
    if (OSStatus st = Intrare(k, nume); st != errSecSuccess) return st;
    return f(k);
}

}  // namespace

OSStatus SecItemCopyMatching(const SecItemQuery& query, std::string* result) {
    return Operatie("SecItemCopyMatching", [&](Seif& k) {
        // Asking for data needs somewhere to put it and a limit of one match. Without returnData
        // the call only tells whether an item exists. The first match in the list wins.
        if (query.returnData && (result == nullptr || !query.matchLimitOne)) return errSecParam;
        for (const auto& e : k.elemente) {
            if (!Potriveste(e, query)) continue;
            if (query.returnData) *result = e.date;
            return errSecSuccess;
        }
        return errSecItemNotFound;
    });
}

OSStatus SecItemUpdate(const SecItemQuery& query, const SecItemQuery& attributesToUpdate) {
    return Operatie("SecItemUpdate", [&](Seif& k) {
        bool gasit = false;
        for (auto& e : k.elemente) {
            if (!Potriveste(e, query)) continue;
            gasit = true;
            // Every matching item is changed, and an attribute that is not given leaves the stored
            // value alone.
            if (attributesToUpdate.valueData) e.date = *attributesToUpdate.valueData;
            if (attributesToUpdate.label) e.eticheta = *attributesToUpdate.label;
        }
        if (!gasit) return errSecItemNotFound;
        Pastreaza(k);
        return errSecSuccess;
    });
}

OSStatus SecItemAdd(const SecItemQuery& attributes) {
    return Operatie("SecItemAdd", [&](Seif& k) {
        if (!attributes.service || !attributes.account) return errSecParam;
        // Service and account together identify an item; a different label or different data does
        // not make it a new one.
        for (const auto& e : k.elemente)
            if (Potriveste(e, attributes)) return errSecDuplicateItem;
        k.elemente.push_back(ElementDinSeif{*attributes.service, *attributes.account, attributes.label.value_or(""),
                                            attributes.valueData.value_or("")});
        Pastreaza(k);
        return errSecSuccess;
    });
}

OSStatus SecItemDelete(const SecItemQuery& query) {
    return Operatie("SecItemDelete", [&](Seif& k) {
        std::size_t inainte = k.elemente.size();
        // Removes all matches, not just the first; the size before and after tells whether there
        // were any.
        std::erase_if(k.elemente, [&](const ElementDinSeif& e) { return Potriveste(e, query); });
        if (k.elemente.size() == inainte) return errSecItemNotFound;
        Pastreaza(k);
        return errSecSuccess;
    });
}

namespace gazda::control {

std::vector<ElementSeif> Seif() {
    std::lock_guard<std::mutex> g(K().lacat);
    std::vector<ElementSeif> r;
    for (const auto& e : K().elemente) r.push_back(ElementSeif{e.serviciu, e.cont, e.eticheta, e.date});
    return r;
}

// Empties items, rules and recorded calls, but keeps the file path and does not write, so the
// saved file is unchanged until the next successful change through a SecItem call.
void GolesteSeiful() {
    std::lock_guard<std::mutex> g(K().lacat);
    K().elemente.clear();
    K().reguli.clear();
    K().apeluri.clear();
}

// Adds directly, with no check for duplicates and no write to the file.
void PuneInSeif(const ElementSeif& e) {
    std::lock_guard<std::mutex> g(K().lacat);
    K().elemente.push_back(ElementDinSeif{e.serviciu, e.cont, e.eticheta, e.date});
}

// Rules add up and are tried in the order given here. A deCate of -1 makes the failure permanent
// until the keychain is emptied.
void EsueazaSeiful(const std::string& operatie, OSStatus cod, int sari, int deCate) {
    std::lock_guard<std::mutex> g(K().lacat);
    K().reguli.push_back(Regula{operatie, cod, sari, deCate});
}

int ApeluriSeif(const std::string& operatie) {
    std::lock_guard<std::mutex> g(K().lacat);
    int n = 0;
    for (const auto& a : K().apeluri)
        if (a == operatie) ++n;
    return n;
}

// Returns an empty text on success, otherwise the message. A file that does not exist yet is no
// error: the keychain starts empty and the first change creates it.
std::string PastreazaSeifulIn(const std::string& cale) {
    std::vector<ElementDinSeif> elemente;
    std::error_code ec;
    if (std::filesystem::exists(cale, ec)) {
        std::ifstream in(cale, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in || !DinText(text, &elemente)) return "fisierul seifului nu se poate citi: " + cale;
    }
    // Reached only after the file was read and parsed in full, so an unreadable one leaves both
    // the items in memory and the earlier path as they were.
    std::lock_guard<std::mutex> g(K().lacat);
    K().elemente = std::move(elemente);
    K().fisier = cale;
    return {};
}

}  // namespace gazda::control
