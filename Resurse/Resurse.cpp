#include "Resurse.hpp"

// Read by the host when it loads the module; the tests register the same text themselves.
extern "C" __attribute__((visibility("default"))) const char GazdaResurse[] = R"json({
  "mdid": [1447382100, 1447382851],
  "stringuri": {
    "32000": ["VELTO", "Leagă Archicad de asistentul Velto-ai: AI-ul citește proiectul și îl schimbă doar cu acordul tău."]
  },
  "meniuri": {
    "32500": ["VELTO",
              "Conectare la Velto-ai",
              "Deconectare",
              "Dezactivează Velto (pauză)",
              "Starea legăturii",
              "Paleta Velto-ai",
              "Elemente marcate",
              "Șterge marcajele",
              "Oprește planul AI-ului",
              "Bulina Velto",
              "Eliberează paleta"]
  },
  "dialoguri": {
    "32600": {"titlu": "VELTO - conectare la Velto-ai", "articole": ["OK", "Renunță", "", "", ""]},
    "32700": {"titlu": "Velto-ai", "articole": ["browser"]}
  }
})json";
