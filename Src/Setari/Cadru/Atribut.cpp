/*
 * Prepares and applies the changes every attribute domain shares. Pregateste checks an item
 * against the project and the request's batch, then builds a record that reaches `op` when nothing
 * refuses; AplicaAtribut later works from that record. Items have to be prepared in request order,
 * since each one notes in the batch what it makes, renames or deletes, and the next ones read it.
 * A header filled when one item is applied reaches the later items through a shared pointer, found
 * by way of `facute`.
 */
#include "Setari/Cadru/Atribut.hpp"

#include <charconv>
#include <map>

#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Text.hpp"
#include "Setari/Cadru/Sursa.hpp"

namespace setari {

namespace {

using raspuns::Ghilimele;
using raspuns::TextIntreg;

// The kind's word at the start of a sentence: "hașura" → "Hașura".
std::string CuMajuscula(std::string cuvant) {
    // Works on one byte, so a word that opens with a multi-byte letter such as "ș" stays as it is.
    if (!cuvant.empty() && cuvant[0] >= 'a' && cuvant[0] <= 'z') cuvant[0] = static_cast<char>(cuvant[0] - 'a' + 'A');
    return cuvant;
}

// The headers of the attributes that items make, each under the number the request's batch keeps
// with the name it makes (lot::Detaliu, which follows the name through the later items' renames
// and deletions): a later item that names one acts on what that item made. A record that is gone
// takes its entry with it; the main thread only.
std::map<long, std::weak_ptr<API_Attr_Head>> facute;
// Counts up and is never reset, so a number left in the batch cannot come to mean a later header;
// the first one given is 1.
long ultimul = 0;

void NoteazaFacut(API_AttrTypeID tip, const std::string& nume, const std::shared_ptr<API_Attr_Head>& cap) {
    std::erase_if(facute, [](const auto& f) { return f.second.expired(); });
    // Held weakly: the change's record owns the header, and the map must not keep it alive after
    // the request.
    facute[++ultimul] = cap;
    lot::Detaliu(lot::DeAtribut(tip), nume, std::to_string(ultimul));
}

std::shared_ptr<const API_Attr_Head> Facut(API_AttrTypeID tip, const std::string& nume) {
    const std::optional<std::string> detaliu = lot::Detaliu(lot::DeAtribut(tip), nume);
    long numar = 0;
    // No detail kept under the name, or one that is not a number, means that no header was noted
    // for it; Numit then falls back to the name.
    if (!detaliu || std::from_chars(detaliu->data(), detaliu->data() + detaliu->size(), numar).ec != std::errc{}) return {};
    auto it = facute.find(numar);
    // The locked pointer shares ownership, so a later item's record keeps the header alive by
    // itself.
    return it == facute.end() ? nullptr : it->second.lock();
}

// The project's attribute as prepare found it.
AtributPregatit::Ales DinProiect(const API_Attribute& rec) {
    // `facut` and `nume` stay empty, which is what sends Acum to the index and GUID.
    AtributPregatit::Ales a;
    a.index = rec.header.index;
    a.guid = rec.header.guid;
    a.dat = true;
    return a;
}

// The attribute as the host has it now, with its name; false when it is gone (or another took its
// index) or when what was to make it has not made it.
bool Acum(API_AttrTypeID tip, const AtributPregatit::Ales& ales, atribute::Atribut& out) {
    if (!ales.dat) return false;
    if (ales.facut == nullptr && !ales.nume.empty()) return atribute::DupaNumeAfisat(tip, ales.nume, out);
    API_Attr_Head cap{};
    cap.typeID = tip;
    // Read at apply, not at prepare: the shared header is all zeros until its item has been
    // applied, and index 0 is refused below.
    cap.index = ales.facut != nullptr ? ales.facut->index : ales.index;
    const API_Guid guid = ales.facut != nullptr ? ales.facut->guid : ales.guid;
    if (atribute::IndexCaNumar(cap.index) == 0 || !atribute::CuNume(cap, &out.rec, &out.nume)) return false;
    out.rec.header.uniStringNamePtr = nullptr;
    // A null GUID skips the comparison; otherwise it must match, as the index alone may by now
    // belong to another attribute.
    return guid == APINULLGuid || out.rec.header.guid == guid;
}

}  // namespace

bool Inca(API_AttrTypeID tip, const std::string& nume, API_AttributeIndex& index) {
    API_Attribute a{};
    // Index 0 is resolved by name and written back, so a second call with the same variable takes
    // the path by index.
    if (atribute::IndexCaNumar(index) == 0) {
        if (!atribute::DupaNumeAfisat(tip, nume, a)) return false;
        index = a.header.index;
        return true;
    }
    GS::UniString numele;
    API_Attr_Head cap{};
    cap.typeID = tip;
    cap.index = index;
    return atribute::CuNume(cap, &a, &numele);
}

std::string AplicaAtribut(const rapidjson::Value&, Op* op) {
    // Pregatit sets the record when prepare agrees, so a null one means there is nothing to act
    // on.
    if (op->atribut == nullptr) return "operatia nu a fost pregatita";
    const AtributPregatit& p = *op->atribut;
    if (p.actiune == AtributPregatit::Actiune::Nou) {
        atribute::Atribut sursa;
        if (p.sursa.dat && !Acum(p.tip, p.sursa, sursa)) return p.sursaDisparuta;
        API_Attr_Head facut{};
        std::string r = p.creeaza(p.sursa.dat ? sursa.rec.header.index : API_AttributeIndex{}, p.nume, &facut);
        // Fills the header that later items' records already point to. After a refusal it stays
        // zeroed, and an item that relies on it gets its own "nu mai există".
        if (r.empty() && p.facut != nullptr) *p.facut = facut;
        return r;
    }
    atribute::Atribut gasit;
    if (!Acum(p.tip, p.atribut, gasit)) return p.disparut;
    if (p.actiune == AtributPregatit::Actiune::Sterge) return StergeAtributul(gasit.rec.header);
    return p.modifica(gasit, p.numeNou);
}

void ScrieLista(Scriitor& w, API_AttrTypeID tip, const std::function<void(Scriitor& w, const atribute::Atribut& a)>& campuri) {
    w.StartObject();
    w.Key("lista");
    w.StartArray();
    for (const atribute::Atribut& a : atribute::Atributele(tip)) {
        w.StartObject();
        raspuns::Cheie(w, "nume", raspuns::Utf8(a.nume));
        // The object is still open here, so `campuri` must write whole key and value pairs and
        // close whatever it opens.
        campuri(w, a);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::string PregatireAtribut::Pregateste(const rapidjson::Value& operatie_, Op* op_) {
    // Borrowed for the length of prepare; nothing handed to apply may point to the item's text.
    operatie = &operatie_;
    op = op_;
    pregatit = std::make_shared<AtributPregatit>();
    pregatit->tip = tip;
    if (std::string r = NumeleAtributului(operatie_, tip, op->actiune); !r.empty()) return r;
    nume = TextIntreg(operatie_, "nume");
    if (nume.empty()) return std::string("la ") + cuvinte.sectiune + " dai `nume`";
    // The project's attribute an earlier operation renames to this name is the one named.
    inProiect = DupaNumeAcum(tip, nume, gasit);
    prezent = inProiect || lot::Are(lot::DeAtribut(tip), nume);
    numeAici = inProiect ? raspuns::Utf8(gasit.nume) : nume;
    numeNou = TextIntreg(operatie_, "nume_nou");
    // Runs before the name's presence is tested, so a bad field is refused ahead of a missing
    // attribute.
    if (std::string r = Campuri(); !r.empty()) return r;
    const std::string& actiune = op->actiune;
    pregatit->disparut = cuvinte.numit + std::string(" nu mai există");
    // Comes before the presence check because a new attribute needs the opposite: Creeaza refuses
    // a name already there.
    if (actiune == cuvinte.nou) return Pregatit(Creeaza());
    if (!prezent) return std::string("nu există ") + cuvinte.numit + " " + Ghilimele(nume);
    // Resolved before Sterge or AtributRedenumit changes the batch, because Facut looks the name
    // up as it stands now.
    pregatit->atribut = Numit();
    if (actiune == "sterge") return Pregatit(Sterge());
    if (actiune != "modifica") return cuvinte.actiuni;
    if (std::string r = Modificare(); !r.empty()) return r;
    // Noted once Modificare has agreed, so a refused item leaves no rename behind for later ones.
    if (!numeNou.empty()) AtributRedenumit(tip, numeAici, numeNou);
    pregatit->actiune = AtributPregatit::Actiune::Modifica;
    pregatit->numeNou = numeNou;
    pregatit->modifica = Modificator();
    return Pregatit({});
}

std::string PregatireAtribut::Pregatit(std::string refuz) {
    if (refuz.empty()) op->atribut = pregatit;
    return refuz;
}

AtributPregatit::Ales PregatireAtribut::Numit() const {
    if (inProiect) return DinProiect(gasit.rec);
    AtributPregatit::Ales a;
    a.dat = true;
    a.facut = Facut(tip, nume);
    // Made by a change of another kind: by the name it has once the earlier items are applied.
    if (a.facut == nullptr) a.nume = nume;
    return a;
}

AtributPregatit::Creare PregatireAtribut::Creare() const {
    // Scriere() is evaluated here, at prepare, and the closure holds no `this`: the domain object
    // may be a temporary, as in `Hasura().Pregateste(...)`, and gone by apply. An override of
    // Scriere must likewise capture its fields by value.
    return [tip = tip, scrie = Scriere()](API_AttributeIndex sursa, const std::string& nou, API_Attr_Head* facut) {
        return atribute::CuDefinitii(tip, sursa, true, nou, scrie, facut);
    };
}

AtributPregatit::Modificare PregatireAtribut::Modificator() const {
    return [tip = tip, scrie = Scriere()](const atribute::Atribut& acum, const std::string& altNume) {
        // The index comes from the lookup AplicaAtribut has just made, not from prepare. `false`
        // changes that attribute in place, where Creare passes `true` for a new one.
        return atribute::CuDefinitii(tip, acum.rec.header.index, false, altNume, scrie);
    };
}

std::string PregatireAtribut::Creeaza() {
    pregatit->actiune = AtributPregatit::Actiune::Nou;
    // With `numit` "hașura" this gives "hașura-sursă nu mai există" for a copy, else "hașura de
    // pornire nu mai există".
    pregatit->sursaDisparuta =
        cuvinte.numit + std::string(cuvinte.copiaDin != nullptr ? "-sursă" : " de pornire") + " nu mai există";
    if (cuvinte.copiaDin != nullptr) {
        const std::string din = TextIntreg(*operatie, "din");
        API_Attribute sursa{};
        if (din.empty() || !atribute::DupaNumeAfisat(tip, din, sursa))
            return std::string("copia cere `din` = numele ") + cuvinte.copiaDin +
                   "; merg: " + atribute::NumeleAtributelor(tip, 12);
        pregatit->sursa = DinProiect(sursa);
    }
    // `prezent` also covers names made by earlier items, so two items creating the same name end
    // with the second refused.
    if (prezent) return cuvinte.numit + std::string(" ") + Ghilimele(nume) + " există deja";
    // Set before Nou, so that an override can replace it; the batch and the record then both take
    // the replaced name.
    numeNotat = nume;
    if (std::string r = Nou(); !r.empty()) return r;
    lot::Noteaza(lot::DeAtribut(tip), numeNotat);
    pregatit->nume = numeNotat;
    pregatit->facut = std::make_shared<API_Attr_Head>();
    NoteazaFacut(tip, numeNotat, pregatit->facut);
    pregatit->creeaza = Creare();
    efect::Atribute(1);
    return {};
}

std::string PregatireAtribut::Nou() {
    if (cuvinte.dePornire) {
        atribute::Atribut sursa;
        if (std::string r = DePornire(sursa); !r.empty()) return r;
    }
    op->propunere = cuvinte.unNou + std::string(" ") + Ghilimele(nume) +
                    (cuvinte.copiaDin != nullptr ? ", copie a lui " + Ghilimele(TextIntreg(*operatie, "din")) : "") + Descriere();
    return {};
}

std::string PregatireAtribut::Modificare() {
    // Also serves as the test for whether any field was given: a field that Descriere leaves out
    // counts as nothing to change when there is no new name either.
    const std::string campuri = Descriere();
    if (numeNou.empty() && campuri.empty()) return cuvinte.deModificat;
    op->propunere = Subiectul() + campuri;
    return {};
}

std::string PregatireAtribut::Sterge() {
    std::string locul;
    API_AttributeIndex indexLocul = ACAPI_CreateAttributeIndex(0);
    // Has to precede AtributSters, which notes the deletion in the batch; a refusal after that
    // would leave the attribute marked as deleted.
    if (AreInlocuitor())
        if (std::string refuz = FaraInlocuitor(tip, numeAici, Index(), &locul, &indexLocul); !refuz.empty()) return refuz;
    const Sterse s = AtributSters(tip, numeAici, Index());
    if (!locul.empty()) {
        // Lets a later deletion count these users too: if X moves onto Y and a later item deletes
        // Y, the elements of X are counted with it.
        AtributMutat(tip, numeAici, Index(), locul, indexLocul);
        AtributPregatit::Ales& l = pregatit->locul;
        l.dat = true;
        l.index = indexLocul;
        // One the request makes is known by its name then.
        if (atribute::IndexCaNumar(indexLocul) == 0) l.facut = Facut(tip, locul);
        if (atribute::IndexCaNumar(indexLocul) == 0 && l.facut == nullptr) l.nume = locul;
    }
    pregatit->actiune = AtributPregatit::Actiune::Sterge;
    op->distructiv = true;
    op->propunere = Stergere(s, locul);
    return {};
}

std::string PregatireAtribut::Stergere(const Sterse& s, const std::string& locul) const {
    std::string r = std::string("ȘTERGE ") + cuvinte.numit + " " + Ghilimele(nume);
    // FaraInlocuitor has already refused an attribute in use with no substitute, so an empty
    // `locul` here means nothing uses it.
    if (locul.empty() && AreInlocuitor()) return r + " (nimic nu " + cuvinte.pronume + " folosește)";
    const std::string pe = !AreInlocuitor() ? cuvinte.cadeLa
                                            : std::string(cuvinte.inlocuitor != nullptr ? cuvinte.inlocuitor : cuvinte.numit) +
                                                  " " + Ghilimele(locul);
    // For example "ȘTERGE hașura „X” (elementele care o folosesc trec pe hașura „Y”)", followed by
    // the tools, favourites and attributes that move, if there are some.
    return r + " (" + cuvinte.folositori + " care " + cuvinte.pronume + " folosesc trec pe " + pe + ")" + NumiteleTrec(s, pe);
}

std::string PregatireAtribut::Subiectul() const {
    return CuMajuscula(cuvinte.numit) + " " + Ghilimele(nume) + (numeNou.empty() ? "" : " → " + Ghilimele(numeNou));
}

std::string PregatireAtribut::DePornire(atribute::Atribut& sursa) const {
    if (Sursa(tip, *operatie, sursa)) {
        // Allowed in a const method because `pregatit` is a pointer: the record it points to
        // changes, not the member.
        pregatit->sursa = DinProiect(sursa.rec);
        return {};
    }
    return std::string("nu există ") + cuvinte.numit + " de pornire " + Ghilimele(TextIntreg(*operatie, "din"));
}

}  // namespace setari
