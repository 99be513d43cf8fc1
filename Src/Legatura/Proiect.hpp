// What the connection knows of the open project: its name, the fingerprint of its file and the
// folder its Project Info links. Read on the main thread when the connection starts and after each
// project event; the hello and the project notice send it.
#pragma once

#include <string>

namespace legatura {

// Reads the open project into the connection's state; a new file forgets the service's folder.
void CitesteProiectul();  // fir principal
// Reads it again and has the connection tell the service at its next pass.
void ProiectSchimbat();  // fir principal

// The open project as the service knows projects: its name, "|", the fingerprint of its file.
std::string CheiaProiectului();  // orice fir
// The loop tells which project the service knows, once a hello or a notice carried it (empty: none).
void ServiciulStie(const std::string& cheie);  // firul legaturii
// The key while no project is open (nothing was read yet, or the project was closed).
inline constexpr const char* FaraProiect = "|";
// A command of the service runs only on the project the service knows: when another one is open now,
// the refusal that says so (nothing ran), else empty. A command sent while the service knew no
// project was meant for none, and is not refused. Every such refusal begins with `ProiectAltul`.
std::string ProiectulNeanuntat();  // orice fir
inline constexpr const char* ProiectAltul = "proiectul deschis in Archicad s-a schimbat";
// The open project as such a refusal names it: "(acum e "Casa")", or "(acum e niciunul)".
std::string AcumE(const std::string& nume);  // orice fir

}  // namespace legatura
