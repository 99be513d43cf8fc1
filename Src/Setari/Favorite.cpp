/*
 * Lists, applies, creates, renames and deletes favourites, finding each by name alone across the
 * tools in the table. Pregateste checks an operation, records what it reads and changes through
 * `efect`, and tells `lot` about names it makes, renames or deletes, so that later operations of
 * the same request see them before anything is applied. Aplica then looks the name up again in the
 * project and makes the host call. Cauta is the lookup beneath both; it ignores case and also
 * records what it found or missed.
 */
#include "Setari/Favorite.hpp"

#include <cstring>

#include "Efect.hpp"
#include "Lot.hpp"
#include "Memo.hpp"
#include "Platforma/Platforma.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace setari::favorite {

using raspuns::Ghilimele;
using raspuns::Mici;
using raspuns::Refuzat;

// The order matters: when two tools have favourites with the same name, the lookup stops at the
// earlier row. The names also serve as the JSON keys of Citeste.
const std::array<Rand, 21> Unelte = {{
    {"perete", API_WallID},
    {"placa", API_SlabID},
    {"acoperis", API_RoofID},
    {"zona", API_ZoneID},
    {"stalp", API_ColumnID},
    {"grinda", API_BeamID},
    {"usa", API_DoorID},
    {"fereastra", API_WindowID},
    {"obiect", API_ObjectID},
    {"lampa", API_LampID},
    {"hasura", API_HatchID},
    {"text", API_TextID},
    {"eticheta", API_LabelID},
    {"cota", API_DimensionID},
    {"scara", API_StairID},
    {"balustrada", API_RailingID},
    {"perete_cortina", API_CurtainWallID},
    {"invelitoare", API_ShellID},
    {"luminator", API_SkylightID},
    {"teren", API_MeshID},
    {"morf", API_MorphID},
}};

namespace {

using raspuns::TextIntreg;
using raspuns::Uni;
using raspuns::Utf8;

// Every memo part but the ones a favourite has no use for.
constexpr UInt64 kMemoElement = 0x3FFFFFFFBFFFFFFFULL;

// The host's code is not looked at, so a tool for which no names come back is treated as one
// without favourites.
GS::Array<GS::UniString> Numele(API_ElemTypeID tip) {
    GS::Array<GS::UniString> nume;
    short numar = 0;
    ACAPI_Favorite_GetNum(ElemType(tip), &numar, nullptr, &nume);
    return nume;
}

// One wording for reads, changes and deletions, so that the effects recorded for a favourite all
// fall under the same subject.
std::string Subiect(const std::string& nume) { return "favorita " + Ghilimele(nume); }

// What the favourite is, whatever its name: a fingerprint of its element record and memo as
// Archicad gives them; "necitită" when it does not.
std::string Amprenta(const GS::UniString& exact) {
    API_Favorite f;
    f.name = exact;
    // The whole record is hashed as raw bytes, so it starts value-initialised and not with
    // whatever was in memory.
    f.element = API_Element{};
    f.memo = API_ElementMemo{};
    const GSErrCode err = ACAPI_Favorite_Get(&f);
    std::string octeti(reinterpret_cast<const char*>(&f.element), sizeof f.element);
    octeti += memo::Octeti(*f.memo);
    // The memo's bytes are already copied into `octeti`. The handles are released before the
    // result is tested, so the failure path frees them too.
    ACAPI_DisposeElemMemoHdls(&*f.memo);
    return err == NoError ? platforma::Sha256Hex(octeti).substr(0, 16) : "necitită";
}

// The first favourite, in the tools' order, whose name equals `nume` ignoring case; noted into
// the effect being recorded under its exact name (or `numitAcum`, the name an earlier operation
// of the request gives it), with its tool and what it is, so that another favourite given its name
// since is not taken for it.
const Rand* Cauta(const std::string& nume, GS::UniString* exact, const std::string* numitAcum = nullptr) {
    // Both sides are lowered, so "Zid Exterior" and "zid exterior" are the same favourite here.
    GS::UniString cautat = Mici(Uni(nume));
    for (const Rand& r : Unelte)
        for (const auto& n : Numele(r.tip))
            if (Mici(n) == cautat) {
                if (exact != nullptr) *exact = n;
                const std::string numit = numitAcum != nullptr ? *numitAcum : Utf8(n);
                efect::Citit(Subiect(numit), std::string("a uneltei ") + r.nume);
                // The fingerprint needs a full read of the favourite, so it is taken only while an
                // effect is being recorded.
                if (efect::Activ()) efect::Citit("conținutul favoritei " + Ghilimele(numit), Amprenta(n), false);
                // Points into the static table, so the caller may keep the pointer.
                return &r;
            }
    // A miss is recorded too, because the outcome of the operation depends on the name being
    // absent.
    efect::Citit(Subiect(nume), "lipsă");
    return nullptr;
}

// Loads the favourite into its tool's default settings, then activates that tool. It returns the
// refusal text, or an empty string on success.
std::string AplicaFavorita(const GS::UniString& exact) {
    API_ElemTypeID tip = API_ZombieElemID;
    Unealta(Utf8(exact), &tip);
    API_Favorite f;
    f.name = exact;
    f.element = API_Element{};
    f.memo = API_ElementMemo{};
    if (GSErrCode err = ACAPI_Favorite_Get(&f); err != NoError) {
        ACAPI_DisposeElemMemoHdls(&*f.memo);
        return "Archicad n-a dat favorita (cod " + std::to_string(err) + ")";
    }
    // All bits set marks each field as changed, so the defaults take the whole favourite and not a
    // part of it.
    API_Element masca;
    std::memset(&masca, 0xFF, sizeof masca);
    GSErrCode err = ACAPI_Element_ChangeDefaults(&f.element, f.memo ? &*f.memo : nullptr, &masca);
    // Only after the defaults were changed, since that call still reads the memo; placed before
    // the error test so both outcomes release it.
    if (f.memo) ACAPI_DisposeElemMemoHdls(&*f.memo);
    if (err != NoError) return Refuzat(err);
    API_ToolBoxItem unealta{};
    unealta.type = ElemType(tip);
    // Reached only when the defaults were accepted, so a refused favourite does not switch the
    // user's tool.
    ACAPI_Toolbox_SetToolBoxMode(&unealta);
    return {};
}

std::string CreeazaFavorita(const std::string& nume, const std::string& guid) {
    API_Favorite f;
    f.name = Uni(nume);
    f.element = API_Element{};
    f.element.header.guid = raspuns::GuidDinText(guid);
    if (GSErrCode err = ACAPI_Element_Get(&f.element); err != NoError)
        return "elementul nu mai există (cod " + std::to_string(err) + ")";
    // Must outlive ACAPI_Favorite_Create below, because `f` borrows its blocks. If the memo cannot
    // be read, the favourite is still made, from the element record alone.
    memo::Memo memo(f.element.header.guid, kMemoElement);
    if (memo.cod == NoError) f.memo = memo.m;  // the blocks stay memo's: it releases them
    if (GSErrCode err = ACAPI_Favorite_Create(f); err != NoError) return Refuzat(err);
    return {};
}

}  // namespace

// `tip` is left untouched when nothing matches, so a caller that needs a known value sets it
// beforehand, as AplicaFavorita does.
std::string Unealta(const std::string& nume, API_ElemTypeID* tip) {
    const Rand* r = Cauta(nume, nullptr);
    if (r == nullptr) return {};
    if (tip != nullptr) *tip = r->tip;
    return r->nume;
}

std::string NumeleExact(const std::string& nume) {
    GS::UniString exact;
    return Cauta(nume, &exact) != nullptr ? Utf8(exact) : nume;
}

void Citeste(Scriitor& w) {
    w.StartObject();
    for (const Rand& r : Unelte) {
        GS::Array<GS::UniString> nume = Numele(r.tip);
        // A tool without favourites gets no key at all, not an empty array.
        if (nume.IsEmpty()) continue;
        w.Key(r.nume);
        w.StartArray();
        for (const auto& n : nume) raspuns::Sir(w, Utf8(n));
        w.EndArray();
    }
    w.EndObject();
}

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::string nume = TextIntreg(operatie, "nume");
    if (nume.empty()) return "la favorite dai `nume`";
    // A favourite an earlier operation renames to this name is read by it; else the project's own.
    std::string unealta;
    std::string exact = nume;
    // Example: an earlier operation renames "Zid vechi" to "Zid nou" and this one asks for "Zid
    // nou". The project still holds "Zid vechi", so that is looked up, but it is recorded as "Zid
    // nou", and `exact` keeps the requested name, which will be real when this operation applies.
    if (const std::optional<GS::UniString> dinProiect = lot::DinProiect(lot::Favorite, Uni(nume))) {
        if (const Rand* r = Cauta(Utf8(*dinProiect), nullptr, &nume)) unealta = r->nume;
    } else {
        unealta = Unealta(nume);
        exact = NumeleExact(nume);
    }
    if (op->actiune == "creeaza") {
        // The name must be free both in the project and among the names noted by earlier
        // operations.
        if (!unealta.empty() || lot::Are(lot::Favorite, nume)) return "favorita " + Ghilimele(nume) + " există deja";
        std::string guid = TextIntreg(operatie, "guid");
        API_Elem_Head cap{};
        cap.guid = raspuns::GuidDinText(guid);
        const bool are = !guid.empty() && ACAPI_Element_GetHeader(&cap) == NoError;
        // Recorded before the refusal below, with a null header when the element was not found.
        if (!guid.empty()) efect::Element(cap.guid, are ? &cap : nullptr);
        if (!are) return "favorita nouă cere `guid` = elementul din model după care se face";
        lot::Noteaza(lot::Favorite, nume);
        // Keeps the tool's name for later operations on this favourite, which cannot find it in
        // the project yet. An element type outside the table leaves no detail, and such a later
        // operation is then refused as if the favourite did not exist.
        for (const Rand& r : Unelte)
            if (r.tip == cap.type.typeID) lot::Detaliu(lot::Favorite, nume, r.nume);
        op->propunere = "Favorită nouă " + Ghilimele(nume) + " după elementul " + guid.substr(0, 8);
        return {};
    }
    // One an earlier operation makes is there by the time this one applies.
    if (unealta.empty())
        if (const std::optional<GS::UniString> facut = lot::Facut(lot::Favorite, nume)) {
            unealta = lot::Detaliu(lot::Favorite, nume).value_or("");
            exact = Utf8(*facut);
        }
    if (unealta.empty()) return "nu există favorita " + Ghilimele(nume) + " (vezi secțiunea favorite)";
    if (op->actiune == "aplica") {
        op->propunere = "Unealta " + unealta + " cu setările favoritei " + Ghilimele(exact) + " (unealta devine activă)";
        return {};
    }
    if (op->actiune == "modifica") {
        std::string nou = TextIntreg(operatie, "nume_nou");
        if (nou.empty()) return "la modificare dai `nume_nou`";
        efect::Schimba(Subiect(exact), "redenumit");
        // From now on later operations of the request find the favourite under the new name.
        lot::Redenumeste(lot::Favorite, exact, nou);
        op->propunere = "Favorita " + Ghilimele(exact) + " → " + Ghilimele(nou);
        return {};
    }
    if (op->actiune == "sterge") {
        efect::Sterge(Subiect(exact));
        // Tells later operations of the request that the name is gone.
        lot::Sterge(lot::Favorite, exact);
        op->distructiv = true;
        op->propunere = "ȘTERGE favorita " + Ghilimele(exact) + " (elementele desenate cu ea rămân)";
        return {};
    }
    return "la favorite, `actiune` e aplica, creeaza, modifica sau sterge";
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    std::string nume = TextIntreg(operatie, "nume");
    // Looked up at apply time, when renames and creations by earlier operations are already in the
    // project. With no match the name stays as typed and the host's own refusal is returned.
    GS::UniString exact = Uni(NumeleExact(nume));
    if (op->actiune == "aplica") return AplicaFavorita(exact);
    // Uses the name as typed, not `exact`, because this is the spelling the new favourite gets.
    if (op->actiune == "creeaza") return CreeazaFavorita(nume, TextIntreg(operatie, "guid"));
    // Whatever is not "modifica" at this point is deleted, so an operation must have passed the
    // action check in Pregateste first.
    GSErrCode err = op->actiune == "modifica" ? ACAPI_Favorite_Rename(exact, Uni(TextIntreg(operatie, "nume_nou")))
                                              : ACAPI_Favorite_Delete(exact);
    return err == NoError ? std::string() : Refuzat(err);
}

}  // namespace setari::favorite
