// The connect dialog: the user pastes the service key.
#pragma once

#include <string>

#include "Gazda.hpp"

namespace dialog_cheie {

// Resource 32600: 1 OK, 2 Cancel, 4 the key field, 5 the message line. Spaces and tabs are cut
// from both ends of the typed key; a key of the wrong form keeps the dialog open with a message.
// After Invoke returned true, Cheia() holds the accepted key.
class Dialog : public DG::ModalDialog, public DG::ButtonItemObserver {
public:
    Dialog();                                           // fir principal
    ~Dialog() override;                                 // fir principal
    const std::string& Cheia() const { return cheia; }  // orice fir

protected:
    void ButtonClicked(const DG::ButtonClickEvent& ev) override;  // fir principal

private:
    DG::Button ok;
    DG::Button renunta;
    DG::TextEdit camp;
    DG::LeftText mesaj;
    std::string cheia;
};

}  // namespace dialog_cheie
