// The user's own template in the Velto-ai account: "sablon_urca" checks a template file and asks
// the user before the connection uploads it; "_sablon_deschide" opens a template that the
// connection downloaded as a new project, once the user agreed. Both take the command's
// parameters as JSON text, answer JSON text, and throw raspuns::Eroare on a refusal.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sablon_tpl {

// The largest template sent (90 MiB, without embedded libraries).
inline constexpr unsigned long long Maxim = 94371840ull;
// The most bytes of a template's name that a new project's name keeps.
inline constexpr std::size_t NumeMaxim = 100;
// The name a template gets when the account's name cannot serve as a file name.
inline constexpr const char* NumeImplicit = "Sablon Velto-ai.tpl";

// The size as "%.1f MB" of MiB.
std::string Mb(unsigned long long octeti);  // orice fir
// {cheie: valoare, the texts in order, then "octeti" when not 0}, compact.
std::string Raspuns(bool valoare, const char* cheie, const std::vector<std::pair<std::string, std::string>>& texte,
                    unsigned long long octeti);  // orice fir
// The account's name for a template as a file name: control characters replaced, leading dots
// dropped, cut to about 100 bytes at a character's edge with its ".tpl" kept; the default name
// when it is then empty, holds \ / : * ? " < > | or is no ".tpl".
std::string NumeSablon(const std::string& nume);  // orice fir

std::string PregatesteUrcarea(const std::string& parametri);  // fir principal
std::string DeschideDescarcat(const std::string& parametri);  // fir principal

}  // namespace sablon_tpl
