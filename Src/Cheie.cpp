/*
 * Keeps one access key as a generic password item in the keychain and checks the form of a key.
 * Reading, saving and deleting start from the query built by Interogare, so they address the same
 * item. Citeste may answer from the environment first and otherwise falls back to CitesteDinSeif.
 */
#include "Cheie.hpp"

#include <cstring>

#include "Platforma/Platforma.hpp"

namespace cheie {

namespace {

constexpr std::size_t LungimeMinima = 20;
// The three characters of Prefix and eight more fill indexes 0 to 10, so the separator stands at
// 11.
constexpr std::size_t PozitiaSeparatorului = 11;
constexpr std::size_t CheieProbaMaxima = 254;

bool CaracterPermis(char c) {
    bool litera = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool cifra = c >= '0' && c <= '9';
    // strchr also finds the terminating NUL of its list, so without the first test a NUL byte
    // would be accepted.
    return litera || cifra || (c != '\0' && std::strchr("+-._~", c) != nullptr);
}

bool DeCoada(char c) { return c == '\0' || c == '\n' || c == '\r' || c == ' '; }

}  // namespace

bool FormaBuna(const std::string& text) {
    // The length is tested first, which keeps the read at index 11 inside the text.
    if (text.size() < LungimeMinima || text.compare(0, std::strlen(Prefix), Prefix) != 0) return false;
    char separator = text[PozitiaSeparatorului];
    if (separator != '_' && separator != '.') return false;
    for (char c : text)
        if (!CaracterPermis(c)) return false;
    return true;
}

SecItemQuery Interogare() {
    SecItemQuery q;
    q.itemClass = kSecClassGenericPassword;
    q.service = Serviciu;
    q.account = Cont;
    return q;
}

std::string Citeste() {
    if (!platforma::Mediu("VELTO_SERVER").empty()) {
        std::string proba = platforma::Mediu("VELTO_CHEIE_PROBA");
        // A test key of 255 bytes or more is ignored and the keychain's key is used.
        if (!proba.empty() && proba.size() <= CheieProbaMaxima) return proba;
    }
    return CitesteDinSeif();
}

std::string CitesteDinSeif() {
    SecItemQuery q = Interogare();
    q.returnData = true;
    q.matchLimitOne = true;
    std::string date;
    if (SecItemCopyMatching(q, &date) != errSecSuccess) return {};
    while (!date.empty() && DeCoada(date.back())) date.pop_back();
    return date;
}

bool Salveaza(const std::string& cheie) {
    SecItemQuery schimbare;
    schimbare.valueData = cheie;
    OSStatus st = SecItemUpdate(Interogare(), schimbare);
    // Only a missing item leads on to SecItemAdd; another failure is returned as false.
    if (st != errSecItemNotFound) return st == errSecSuccess;
    SecItemQuery element = Interogare();
    element.valueData = cheie;
    element.label = Serviciu;
    return SecItemAdd(element) == errSecSuccess;
}

bool Sterge() {
    OSStatus st = SecItemDelete(Interogare());
    return st == errSecSuccess || st == errSecItemNotFound;
}

}  // namespace cheie
