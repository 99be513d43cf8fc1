#include "Etaje.hpp"

namespace etaje {

Setari::Setari() : err(ACAPI_ProjectSetting_GetStorySettings(&info, 0)) {}

Setari::~Setari() {
    if (info.data != nullptr) BMKillTypedHandle(info.data);
}

const API_StoryType* Setari::Cu(Int16 index) const {
    if (!Date() || index < info.firstStory || index > info.lastStory) return nullptr;
    return &(*info.data)[index - info.firstStory];
}

std::vector<Etaj> Etajele() {
    Setari s;
    std::vector<Etaj> r;
    if (s.err != NoError || s.info.data == nullptr) return r;
    std::size_t inregistrate =
        static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(s.info.data))) / sizeof(API_StoryType);
    for (Int32 i = 0; i <= s.info.lastStory - s.info.firstStory && static_cast<std::size_t>(i) < inregistrate; ++i) {
        const API_StoryType& e = (*s.info.data)[i];
        r.push_back(Etaj{e.index, GS::UniString(e.uName), e.level, 0, false});
    }
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        r[i].inaltime = r[i + 1].cota - r[i].cota;
        r[i].inaltimeStiuta = true;
    }
    return r;
}

std::optional<Int16> Activ() {
    Setari s;
    if (s.err != NoError) return std::nullopt;
    return s.info.actStory;
}

GSErrCode InPlanLa(Int16 etaj) {
    API_WindowInfo fereastra{};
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
