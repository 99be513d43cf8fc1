/*
 * Asks for a key in a modal dialog that accepts only when the trimmed text passes
 * cheie::FormaBuna; the constructor registers the dialog as observer of both buttons, which is how
 * clicks reach ButtonClicked.
 */
#include "DialogCheie.hpp"

#include "Cheie.hpp"

namespace dialog_cheie {

namespace {

// Spaces and tabs go from both ends; any other white space stays and fails the form check.
std::string FaraSpatiiLaCapete(std::string text) {
    auto spatiu = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && spatiu(text.back())) text.pop_back();
    // Text made only of blanks is already empty here, so the result is an empty string.
    std::size_t inceput = 0;
    while (inceput < text.size() && spatiu(text[inceput])) ++inceput;
    return text.substr(inceput);
}

}  // namespace

Dialog::Dialog()
    : DG::ModalDialog(ACAPI_GetOwnResModule(), 32600, ACAPI_GetOwnResModule()),
      ok(*this, 1),
      renunta(*this, 2),
      camp(*this, 4),
      mesaj(*this, 5) {
    SetTitle("VELTO 0.9.58 - conectare la Velto-ai");
    ok.Attach(*this);
    renunta.Attach(*this);
}

Dialog::~Dialog() {
    ok.Detach(*this);
    renunta.Detach(*this);
}

void Dialog::ButtonClicked(const DG::ButtonClickEvent& ev) {
    if (ev.GetSource() == &renunta) {
        PostCloseRequest(DG::ModalDialog::Cancel);
        return;
    }
    std::string text = FaraSpatiiLaCapete(camp.GetText().ToCStr(CC_System).Get());
    if (!cheie::FormaBuna(text)) {
        mesaj.SetText(std::string("Cheia arata altfel: incepe cu ") + cheie::Prefix + " si o gasesti in " + cheie::Portal + ".");
        return;
    }
    // Stored before the close request, so the key is in place when Invoke returns; Cancel leaves
    // cheia unchanged.
    cheia = std::move(text);
    PostCloseRequest(DG::ModalDialog::Accept);
}

}  // namespace dialog_cheie
