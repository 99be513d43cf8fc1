// What the connection knows of the open project: its name, the fingerprint of its file and the
// folder its Project Info links. Read on the main thread when the connection starts and after each
// project event; the hello and the project notice send it.
#pragma once

namespace legatura {

// Reads the open project into the connection's state; a new file forgets the service's folder.
void CitesteProiectul();  // fir principal
// Reads it again and has the connection tell the service at its next pass.
void ProiectSchimbat();  // fir principal

}  // namespace legatura
