#include "Modelare/RefaceIncaperi.hpp"

#include <vector>

#include "Efect.hpp"
#include "Etaje.hpp"
#include "Modelare/Cadru/Argumente.hpp"
#include "Modelare/Cadru/Zone.hpp"

namespace modelare::reface_incaperi {

namespace {

// The story and the rooms of "incaperi" (none: every automatic room of the story).
std::string Citeste(const rapidjson::Value& operatie, Int16* etaj, std::vector<API_Guid>* alese) {
    if (std::string e = etaje::CerutInt32SauActiv(operatie, *etaj); !e.empty()) return e;
    auto lista = operatie.IsObject() ? operatie.FindMember("incaperi") : operatie.MemberEnd();
    if (operatie.IsObject() && lista != operatie.MemberEnd() && lista->value.IsArray())
        for (const auto& v : lista->value.GetArray()) {
            if (!v.IsString()) return "`incaperi` sunt nume";
            Zona z;
            if (std::string e = ZonaDupaNume(*etaj, std::string(v.GetString(), v.GetStringLength()), &z); !e.empty()) return e;
            alese->push_back(z.guid);
        }
    return {};
}

}  // namespace

std::string Pregateste(const rapidjson::Value& operatie, Op* op) {
    std::vector<API_Guid> alese;
    if (std::string e = Citeste(operatie, &op->etaj, &alese); !e.empty()) return e;
    // Each room is deleted and traced again: a new GUID, and what hung on the old one is lost.
    op->numar = NoteazaRefacerea(op->etaj, alese);
    efect::Elemente(op->numar);
    op->propunere = "Refac încăperile automate de pe etajul " + std::to_string(op->etaj) +
                    " după pereții de acum (numele, numerele și categoriile rămân)";
    return {};
}

std::string Aplica(const rapidjson::Value& operatie, Op* op) {
    Int16 etaj = 0;
    std::vector<API_Guid> alese;
    if (std::string e = Citeste(operatie, &etaj, &alese); !e.empty()) return e;
    std::string arii;
    std::string rezultat = RefaZonele(etaj, alese, &arii, &op->create);
    // A refused deletion changed nothing: the operation failed, it is not a note on success.
    if (rezultat.rfind(kRefacereRefuzata, 0) == 0) return rezultat;
    op->nota = arii.empty() ? "ariile n-au schimbat" : "arii: " + arii;
    if (!rezultat.empty()) op->nota += "; " + rezultat;
    return {};
}

}  // namespace modelare::reface_incaperi
