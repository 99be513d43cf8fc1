// Only in the test build of the module: a way into the commands for the host's --comanda, without
// the connection. The shipped module never carries it.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "Comenzi/Comenzi.hpp"

// Runs one command on the main thread, as the service would ask it. Returns 1 with the answer, or
// 0 with the error text; the text is the caller's to free.
extern "C" __attribute__((visibility("default"))) int VeltoExecutaComanda(const char* nume, const char* parametri,
                                                                          char** raspuns) {
    std::string text;
    int ok = 1;
    try {
        text = comenzi::Executa(nume, parametri != nullptr ? parametri : "{}");
    } catch (const std::exception& e) {
        text = e.what();
        ok = 0;
    }
    *raspuns = strdup(text.c_str());
    return ok;
}
