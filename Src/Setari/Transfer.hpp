// The settings domain "transfer": the transfer files the user has, the open project written to a
// new one for a collaborator (outside the request's undoable step), and a received one built
// into the open project (inside it, so one Undo takes it back).
#pragma once

#include <string>
#include <vector>

#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Comun.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::transfer {

void Citeste(Scriitor& w);                                         // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal

// Documents › Velto-ai › Pentru colaboratori, created when missing; empty without a documents folder.
std::string FolderVelto();  // fir principal
// The folders searched for transfer files: that one, then the downloads folder.
std::vector<std::string> Dosare();  // fir principal
// The export's target path, or the refusal.
std::string TintaExport(const rapidjson::Value& operatie, std::string& cale);  // fir principal
// The file to import, or the refusal.
std::string TintaImport(const rapidjson::Value& operatie, std::string& cale);  // fir principal

}  // namespace setari::transfer
