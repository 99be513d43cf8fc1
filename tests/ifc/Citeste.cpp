// Reads an IFC file with IFC++ and prints "etaje N", the number of its building storeys, after
// one line per message the reader gave. Exits with 1 when the file cannot be read or is empty.
#include <fstream>
#include <iostream>
#include <sstream>

#include <ifcpp/model/BuildingModel.h>
#include <ifcpp/reader/ReaderSTEP.h>

namespace {

void Mesaj(void*, shared_ptr<StatusCallback::Message> m) {
    if (m) std::wcout << L"mesaj: " << m->m_message_text << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ifstream f(argv[1], std::ios::binary);
    if (!f) return 1;
    std::stringstream s;
    s << f.rdbuf();
    std::string text = s.str();
    auto model = std::make_shared<BuildingModel>();
    auto cititor = std::make_shared<ReaderSTEP>();
    cititor->setMessageCallBack(nullptr, &Mesaj);
    cititor->loadModelFromString(text, model);
    int etaje = 0;
    for (const auto& [id, entitate] : model->getMapIfcEntities())
        if (entitate && std::string(entitate->className()) == "IfcBuildingStorey") ++etaje;
    std::wcout << L"etaje " << etaje << std::endl;
    return model->getMapIfcEntities().empty() ? 1 : 0;
}
