#include "Etaje.hpp"

namespace etaje {

namespace {

// The story settings, their handle released on every path.
struct Setari {
    API_StoryInfo info{};
    GSErrCode cod;
    Setari() : cod(ACAPI_ProjectSetting_GetStorySettings(&info)) {}
    ~Setari() {
        if (info.data != nullptr) BMKillTypedHandle(info.data);
    }
    Setari(const Setari&) = delete;
    Setari& operator=(const Setari&) = delete;
};

}  // namespace

std::vector<Etaj> Etajele() {
    Setari s;
    std::vector<Etaj> r;
    if (s.cod != NoError || s.info.data == nullptr) return r;
    std::size_t inregistrate = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSHandle>(s.info.data))) / sizeof(API_StoryType);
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
    if (s.cod != NoError) return std::nullopt;
    return s.info.actStory;
}

}  // namespace etaje
