/*
 * Reads Archicad's stories and turns a request's "etaj" into a story index or a sentence of
 * refusal. Setari owns the settings for one scope, and the readers copy out what they need. A
 * project story, asked for or active, is noted into the effect being recorded, then passed through
 * efect::EtajAcum for its present index. A story that an earlier operation of the request adds is
 * found through lot and keeps the index asked for.
 */
#include "Etaje.hpp"

#include <cstdint>

#include "Efect.hpp"
#include "Lot.hpp"
#include "Raspuns/Cerere.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Raspuns/Text.hpp"

namespace etaje {

// `info` is declared before `err`, so it is already zeroed when this call fills it; swapping the
// members would break that.
Setari::Setari() : err(ACAPI_ProjectSetting_GetStorySettings(&info, 0)) {}

Setari::~Setari() {
    if (info.data != nullptr) BMKillTypedHandle(info.data);
}

// The list begins at firstStory, not at 0: with firstStory -1, index 1 is slot 2. The pointer is
// valid while this object lives.
const API_StoryType* Setari::Cu(Int16 index) const {
    if (!Date() || index < info.firstStory || index > info.lastStory) return nullptr;
    return &(*info.data)[index - info.firstStory];
}

std::vector<Etaj> Etajele() {
    Setari s;
    std::vector<Etaj> r;
    if (s.err != NoError || s.info.data == nullptr) return r;
    // The handle's size tells how many entries it can hold, and the loop stops there even if
    // lastStory promises more.
    std::size_t inregistrate =
        static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(s.info.data))) / sizeof(API_StoryType);
    for (Int32 i = 0; i <= s.info.lastStory - s.info.firstStory && static_cast<std::size_t>(i) < inregistrate; ++i) {
        const API_StoryType& e = (*s.info.data)[i];
        r.push_back(Etaj{e.index, GS::UniString(e.uName), e.level, 0, false});
    }
    // Levels 0, 3 and 5.8 give heights 3 and 2.8, and the top story stays unknown. Writing i + 1 <
    // size also suits an empty list, where size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        r[i].inaltime = r[i + 1].cota - r[i].cota;
        r[i].inaltimeStiuta = true;
    }
    return r;
}

std::optional<Int16> Activ() {
    // A stored proposal is prepared again, and applied, on the story that was active when it was made.
    if (std::optional<std::string> t = efect::DinContext("etajul activ")) return static_cast<Int16>(std::stoi(*t));
    Setari s;
    if (s.err != NoError) return std::nullopt;
    // Reached when no value was replayed; noting it here lets a later replay give it back.
    efect::Context("etajul activ", std::to_string(s.info.actStory));
    return s.info.actStory;
}

void Noteaza(Int16 index) {
    // Spares reading the settings when nobody is recording.
    if (!efect::Activ()) return;
    Setari s;
    const API_StoryType* e = s.Cu(index);
    const std::string despre = "etajul " + std::to_string(index);
    if (e == nullptr) {
        efect::Citit(despre, "lipsă");
        return;
    }
    // Name and level are separate facts, so a rename and a change of level are told apart.
    efect::Citit(despre, raspuns::Ghilimele(raspuns::Utf8(GS::UniString(e->uName))));
    efect::Citit("cota etajului " + std::to_string(index), raspuns::MetriCuVirgula(e->level, 2) + " m");
}

std::vector<Int16> Indexurile() {
    std::vector<Int16> r;
    Setari e;
    if (!e.Date()) return r;
    // The counter is an int, because an Int16 could not step past a lastStory of 32767.
    for (int i = e.info.firstStory; i <= e.info.lastStory; ++i) r.push_back(static_cast<Int16>(i));
    return r;
}

// A story that is not the project's but one an earlier operation of the request adds: noted by its
// name and what made it.
bool FacutInCerere(long long index) {
    // Checked before narrowing, or 65537 would pass for story 1.
    if (index < INT16_MIN || index > INT16_MAX) return false;
    const std::optional<std::string> nume = lot::EtajFacut(static_cast<Int16>(index));
    if (!nume) return false;
    efect::Citit("etajul " + std::to_string(index), raspuns::Ghilimele(*nume) + ", adăugat de o operație de dinainte");
    return true;
}

std::string CerutInt32SauActiv(const rapidjson::Value& v, Int16& etaj) {
    int cerut = 0;
    if (v.IsObject() && raspuns::Intreg32(v, "etaj", &cerut)) {
        for (Int16 i : Indexurile())
            if (i == cerut) {
                Noteaza(i);
                std::optional<Int16> acum = efect::EtajAcum(i);
                if (!acum) return "etajul " + std::to_string(cerut) + " nu mai există în model";
                etaj = *acum;
                return {};
            }
        // Tried after the project's own stories, so an index found in both means the project's.
        if (FacutInCerere(cerut)) {
            etaj = static_cast<Int16>(cerut);
            return {};
        }
        return "etajul " + std::to_string(cerut) + " nu există în model";
    }
    // With no active story either, the answer is still "" and `etaj` keeps the caller's value.
    if (std::optional<Int16> activ = Activ()) {
        Noteaza(*activ);
        std::optional<Int16> acum = efect::EtajAcum(*activ);
        if (!acum) return "etajul " + std::to_string(*activ) + " nu mai există în model";
        etaj = *acum;
    }
    return {};
}

std::string CerutOriceIntregSauActiv(const rapidjson::Value& v, Int16* etaj) {
    Setari etaje;
    // A story index only counts as an integer; it is checked before it is narrowed to 16 bits.
    long long cerut = etaje.err == NoError ? Activ().value_or(etaje.info.actStory) : 0;
    const rapidjson::Value* m = raspuns::Membru(v, "etaj");
    std::string text;
    if (m != nullptr && m->IsInt64()) {
        cerut = m->GetInt64();
    } else if (m != nullptr && m->IsUint64()) {
        text = std::to_string(m->GetUint64());
        cerut = INT64_MAX;
    }
    // For 70000 this is false: `*etaj` becomes 32767 and the refusal still names 70000. `*etaj` is
    // therefore written even when the request is refused.
    bool inInt16 = cerut >= INT16_MIN && cerut <= INT16_MAX;
    *etaj = static_cast<Int16>(inInt16 ? cerut : (cerut < 0 ? INT16_MIN : INT16_MAX));
    if (inInt16 && etaje.Cu(*etaj) != nullptr) {
        Noteaza(*etaj);
        std::optional<Int16> acum = efect::EtajAcum(*etaj);
        if (!acum) return "etajul " + std::to_string(*etaj) + " nu mai există în model";
        *etaj = *acum;
        return {};
    }
    // `*etaj` already holds the index asked for, so nothing more is set.
    if (inInt16 && FacutInCerere(cerut)) return {};
    return "etajul " + (text.empty() ? std::to_string(cerut) : text) + " nu există în model";
}

GSErrCode InPlanLa(Int16 etaj) {
    API_WindowInfo fereastra{};
    // The plan is also brought forward when the current window cannot be read.
    if (ACAPI_Window_GetCurrentWindow(&fereastra) != NoError || fereastra.typeID != APIWind_FloorPlanID) {
        API_WindowInfo plan{};
        plan.typeID = APIWind_FloorPlanID;
        ACAPI_Window_ChangeWindow(&plan);
    }
    API_StoryCmdType mergi{};
    mergi.action = APIStory_GoTo;
    mergi.index = etaj;
    return ACAPI_ProjectSetting_ChangeStorySettings(&mergi);
}

}  // namespace etaje
