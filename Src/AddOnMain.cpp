// The add-on's face towards Archicad: the four entry points, the menu, the module commands
// and the project events.
#include <cstdlib>
#include <cstring>

#include "Comenzi.hpp"
#include "Gazda.hpp"
#include "Resurse.hpp"

#define VELTO_EXPORT extern "C" __attribute__((visibility("default")))

VELTO_EXPORT API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    RSGetIndString(&envir->addOnInfo.name, 32000, 1, ACAPI_GetOwnResModule());
    RSGetIndString(&envir->addOnInfo.description, 32000, 2, ACAPI_GetOwnResModule());
    return APIAddon_Normal;
}

VELTO_EXPORT GSErrCode RegisterInterface() { return NoError; }

VELTO_EXPORT GSErrCode Initialize() { return NoError; }

VELTO_EXPORT GSErrCode FreeData() { return NoError; }

// For the host's command line: runs one command on the main thread, as the service would ask it.
// Returns 1 with the answer, or 0 with the error text; the text is the caller's to free.
VELTO_EXPORT int VeltoExecutaComanda(const char* nume, const char* parametri, char** raspuns) {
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

// ==== Connect dialog: the user pastes the service key ========================================
#include "Cheie.hpp"

// Resource 32600: 1 OK, 2 Cancel, 4 the key field, 5 the message line. After Invoke returned
// true, Cheia() holds the accepted key. fir principal
class DialogConectare : public DG::ModalDialog, public DG::ButtonItemObserver {
public:
    DialogConectare();
    ~DialogConectare() override;
    const std::string& Cheia() const { return cheia; }

protected:
    void ButtonClicked(const DG::ButtonClickEvent& ev) override;

private:
    DG::Button ok;
    DG::Button renunta;
    DG::TextEdit camp;
    DG::LeftText mesaj;
    std::string cheia;
};

DialogConectare::DialogConectare()
    : DG::ModalDialog(ACAPI_GetOwnResModule(), 32600, ACAPI_GetOwnResModule()),
      ok(*this, 1),
      renunta(*this, 2),
      camp(*this, 4),
      mesaj(*this, 5) {
    SetTitle("VELTO 0.9.58 - conectare la Velto-ai");
    ok.Attach(*this);
    renunta.Attach(*this);
}

DialogConectare::~DialogConectare() {
    ok.Detach(*this);
    renunta.Detach(*this);
}

namespace {

// Spaces and tabs go from both ends; any other white space stays and fails the form check.
std::string FaraSpatiiLaCapete(std::string text) {
    auto spatiu = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && spatiu(text.back())) text.pop_back();
    std::size_t inceput = 0;
    while (inceput < text.size() && spatiu(text[inceput])) ++inceput;
    return text.substr(inceput);
}

}  // namespace

void DialogConectare::ButtonClicked(const DG::ButtonClickEvent& ev) {
    if (ev.GetSource() == &renunta) {
        PostCloseRequest(DG::ModalDialog::Cancel);
        return;
    }
    std::string text = FaraSpatiiLaCapete(camp.GetText().ToCStr(CC_System).Get());
    if (!cheie::FormaBuna(text)) {
        mesaj.SetText(std::string("Cheia arata altfel: incepe cu ") + cheie::Prefix + " si o gasesti in " + cheie::Portal + ".");
        return;
    }
    cheia = std::move(text);
    PostCloseRequest(DG::ModalDialog::Accept);
}
