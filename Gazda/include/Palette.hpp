// Palettes: modeless windows that Archicad docks and shows, with the browser control that a
// palette may hold and the script objects that the browser's page calls. In this host the
// browser runs no page: it records the addresses loaded and the scripts run, and the tests
// call the registered script functions as the page would (see ControlPalette.hpp).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dialog.hpp"
#include "Types.hpp"

enum API_PaletteMessageID : Int32 {
    APIPalMsg_ClosePalette = 1,
    APIPalMsg_HidePalette_Begin = 2,
    APIPalMsg_HidePalette_End = 3,
    APIPalMsg_DisableItems_Begin = 4,
    APIPalMsg_DisableItems_End = 5,
    APIPalMsg_OpenPalette = 6,
    APIPalMsg_IsPaletteVisible = 7,
};

namespace GS {
using IntPtr = long long;
}  // namespace GS

using APIPaletteControlCallBackProc = GSErrCode (*)(Int32 referenceID, API_PaletteMessageID messageID, GS::IntPtr param);

// Registers a modeless window with Archicad's palette handling, which then sends it messages.
GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc callBackProc, Int32 controlFlags,
                                       const API_Guid& guid);

namespace DG {

class PanelResizeEvent {
public:
    PanelResizeEvent(Int32 dx, Int32 dy) : dw(dx), dh(dy) {}
    Int32 GetHorizontalChange() const { return dw; }
    Int32 GetVerticalChange() const { return dh; }

private:
    Int32 dw, dh;
};

class PanelCloseRequestEvent {};

class PanelObserver {
public:
    virtual ~PanelObserver() = default;
    virtual void PanelResized(const PanelResizeEvent& ev);
    virtual void PanelCloseRequested(const PanelCloseRequestEvent& ev, bool* accepted);
};

// A dialog that stays open beside the work: shown, hidden, observed.
class ModelessBase : public Dialog {
public:
    using Dialog::Dialog;
    ~ModelessBase() override;
    void Show(Int32 refDialogId = 0);
    void Hide();
    bool IsVisible() const;
    void BeginEventProcessing();
    void EndEventProcessing();
};

class Palette : public ModelessBase {
public:
    Palette(GSResModule resModule, Int16 resId, GSResModule dialIconResModule, const GS::Guid& guid);
    ~Palette() override;

    Int32 GetClientWidth() const;
    Int32 GetClientHeight() const;
    void SetClientSize(Int32 width, Int32 height, Int32 fixPoint);
    void BeginMoveResizeItems();
    void EndMoveResizeItems();
    void Dock();
    void UnDock();
    bool IsDocked() const;
    void Center();
    void Move(Int32 dx, Int32 dy);
    void EnableItems();
    void DisableItems();
    void Attach(PanelObserver& observer);
    void Detach(PanelObserver& observer);

    struct Starea;

private:
    std::shared_ptr<Starea> starea;
};

}  // namespace DG

namespace JS {

// A value handed between the page and the add-on.
class Base {
public:
    virtual ~Base() = default;
};

class Value : public Base {
public:
    enum class Fel { Nul, Bool, Numar, Text };
    Value() = default;
    explicit Value(const GS::UniString& text) : fel(Fel::Text), text_(text) {}
    explicit Value(const char* text) : fel(Fel::Text), text_(text) {}
    explicit Value(bool b) : fel(Fel::Bool), bool_(b) {}
    explicit Value(double d) : fel(Fel::Numar), numar_(d) {}
    Fel GetType() const { return fel; }
    bool IsString() const { return fel == Fel::Text; }
    bool IsBool() const { return fel == Fel::Bool; }
    GS::UniString GetString() const { return text_; }
    bool GetBool() const { return bool_; }
    double GetDouble() const { return numar_; }

private:
    Fel fel = Fel::Nul;
    GS::UniString text_;
    bool bool_ = false;
    double numar_ = 0;
};

class Function : public Base {
public:
    using Callable = std::function<GS::Ref<Base>(GS::Ref<Base>)>;
    Function(const GS::UniString& name, Callable callable) : nume(name), cheama(std::move(callable)) {}
    const GS::UniString& GetName() const { return nume; }
    GS::Ref<Base> Call(GS::Ref<Base> argument) const { return cheama(std::move(argument)); }

private:
    GS::UniString nume;
    Callable cheama;
};

// A named object of the page's script, holding functions; it owns the items added to it.
class Object : public Base {
public:
    explicit Object(const GS::UniString& name) : nume(name) {}
    const GS::UniString& GetName() const { return nume; }
    void AddItem(Function* item) { articole.emplace_back(item); }
    const std::vector<std::unique_ptr<Function>>& Items() const { return articole; }

private:
    GS::UniString nume;
    std::vector<std::unique_ptr<Function>> articole;
};

}  // namespace JS

namespace DG {

// The browser control of a dialog item; also the page's script engine.
class Browser {
public:
    Browser(const Dialog& panel, Int16 item);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    void SetSize(Int32 width, Int32 height);
    Int32 GetWidth() const;
    Int32 GetHeight() const;
    void LoadURL(const GS::UniString& url);
    GS::UniString GetURL() const;  // the page shown now (it may have navigated)
    void ExecuteJS(const GS::UniString& script);
    // The browser takes the object; the page reaches it by its name.
    bool RegisterAsynchJSObject(JS::Object* object);

    struct Starea;

private:
    std::shared_ptr<Starea> starea;
};

}  // namespace DG
