// Archicad's dialog toolkit: modal alerts, and dialogs built from the add-on's resources with
// their items (buttons, text fields, static texts) and item observers. A dialog runs a modal
// loop in which people act; in this host the people are scripted (see Control.hpp).
#pragma once

#include <memory>
#include <vector>

#include "AddOn.hpp"
#include "Types.hpp"

// A modal alert with up to three buttons; an empty button text means there is no such button.
// Returns the number of the button pressed (1 to 3), or 0 when the alert could not be shown.
// The type is Archicad's (-2 a question, -3 a notice) and is only recorded.
Int16 DGAlert(Int16 type, const GS::UniString& title, const GS::UniString& largeText, const GS::UniString& smallText,
              const GS::UniString& button1, const GS::UniString& button2, const GS::UniString& button3);

namespace DG {

class Dialog;
class Button;

// One item of a dialog, by its number in the dialog's resource (from 1).
class Item {
public:
    Item(Dialog& panel, Int16 item);
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    Int16 GetId() const { return id; }
    Dialog& GetPanel() const { return panel; }

protected:
    GS::UniString Text() const;
    void SetItemText(const GS::UniString& text);

private:
    Dialog& panel;
    Int16 id;
};

class ButtonClickEvent {
public:
    explicit ButtonClickEvent(Button* sursa) : source(sursa) {}
    Button* GetSource() const { return source; }

private:
    Button* source;
};

class ButtonItemObserver {
public:
    virtual ~ButtonItemObserver() = default;
    virtual void ButtonClicked(const ButtonClickEvent& ev);
};

class Button : public Item {
public:
    using Item::Item;
    ~Button() override;
    void Attach(ButtonItemObserver& observer);
    void Detach(ButtonItemObserver& observer);
    // Calls every attached observer, as a click does.
    void Click();

private:
    std::vector<ButtonItemObserver*> observers;
};

// An editable text field.
class TextEdit : public Item {
public:
    using Item::Item;
    GS::UniString GetText() const { return Text(); }
    void SetText(const GS::UniString& text) { SetItemText(text); }
};

// A static text, left-aligned.
class LeftText : public Item {
public:
    using Item::Item;
    GS::UniString GetText() const { return Text(); }
    void SetText(const GS::UniString& text);
};

// What every dialog and panel has: a title and numbered items, their texts built from the resource.
class Dialog {
public:
    Dialog(GSResModule resModule, Int16 resId, GSResModule dialIconResModule);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    void SetTitle(const GS::UniString& title);
    GS::UniString GetTitle() const;
    Int16 GetResourceId() const;
    bool IsValid() const;  // false when the resource does not exist

    struct Stare;  // the host's side of the dialog

protected:
    Stare& S() const { return *stare; }

private:
    friend class Item;
    friend class LeftText;
    std::unique_ptr<Stare> stare;
};

class ModalDialog : public Dialog {
public:
    enum ModalResponse { Accept = 1, Cancel = 2 };

    ModalDialog(GSResModule resModule, Int16 resId, GSResModule dialIconResModule);
    ~ModalDialog() override;

    // Runs the dialog until a close request; true when it closed with Accept.
    bool Invoke();
    void PostCloseRequest(ModalResponse response);
};

}  // namespace DG
