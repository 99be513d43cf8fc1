// The model as IFC: the settings domain "export_ifc" (a file for a collaborator, in a folder on
// this computer, after the user agreed) and the command "export_ifc" (a file in the temporary
// folder that the connection uploads to the project's folder in the service).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Gazda.hpp"
#include "Raspuns/Raspuns.hpp"
#include "Setari/Cadru/Op.hpp"

namespace setari::export_ifc {

void Citeste(raspuns::Scriitor& w);                                // fir principal
std::string Pregateste(const rapidjson::Value& operatie, Op* op);  // fir principal
std::string Aplica(const rapidjson::Value& operatie, Op* op);      // fir principal
// The command; throws raspuns::Eroare.
std::string PentruDosar(const std::string& parametri);  // fir principal

// Documents › Velto-ai › Pentru colaboratori, created on the way; "" without a Documents folder.
std::string FolderVelto();  // fir principal

// The translator for a requested name (a part of it, wildcards allowed), or by the preference
// order when none is asked: the domain's (`bim` false) or the command's; -1 when there is none.
int Alege(const GS::Array<API_IFCTranslatorIdentifier>& lista, const std::string& cerut, bool bim);  // orice fir
// The translators' names in Romanian quotes, joined with ", ".
std::string Numele(const GS::Array<API_IFCTranslatorIdentifier>& lista);  // orice fir

// A name without its ending when that ending is one of the known extensions (.ifc, .ifczip,
// .pln, .pla, .tpl, in any case); any other dot stays.
std::string FaraExtensie(const std::string& nume);  // orice fir
// A folder path given by the request: absolute, without "." or ".." components, with no
// doubled or trailing "/"; "" when it is none of that.
std::string FolderCurat(const std::string& unde);  // orice fir

// Reads and checks the domain's target: the file's path and whether it is zipped.
std::string Tinta(const rapidjson::Value& operatie, std::string* cale, bool* comprimat);  // fir principal

}  // namespace setari::export_ifc
