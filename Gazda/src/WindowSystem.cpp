#include "WindowSystem.hpp"

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "Control.hpp"
#include "Model.hpp"

namespace {

using Ceas = std::chrono::steady_clock;

struct Timer {
    std::chrono::nanoseconds interval;
    Ceas::time_point urmator;
    std::function<void(NSTimerId)> bloc;
};

struct Sistem {
    std::vector<std::shared_ptr<NSWindow>> ferestre;
    std::map<NSTimerId, std::shared_ptr<Timer>> timere;
    NSTimerId urmatorulId = 1;
    std::vector<gazda::control::FereastraArchicad> alerte;
    std::chrono::milliseconds asteptare{3000};
    bool inCeasuri = false;
};

Sistem& W() {
    static Sistem s;
    return s;
}

std::shared_ptr<NSView> Vedere(NSView::Fel fel, const std::string& titlu, const std::string& text) {
    auto v = std::make_shared<NSView>();
    v->fel = fel;
    v->title = titlu;
    v->stringValue = text;
    return v;
}

}  // namespace

void NSButton_performClick(NSView& buton) {
    if (buton.fel != NSView::Fel::Buton || !buton.enabled || buton.hidden || !buton.action) return;
    auto a = buton.action;
    a();
}

std::vector<std::shared_ptr<NSWindow>> NSApp_windows() { return W().ferestre; }

bool NSThread_isMainThread() { return gazda::control::PeFirulPrincipal(); }

void dispatch_async_main(std::function<void()> bloc) { gazda::control::Posteaza(std::move(bloc)); }

NSTimerId NSTimer_scheduledRepeating(double secunde, std::function<void(NSTimerId)> bloc) {
    auto t = std::make_shared<Timer>();
    t->interval = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(secunde));
    t->urmator = Ceas::now() + t->interval;
    t->bloc = std::move(bloc);
    NSTimerId id = W().urmatorulId++;
    W().timere[id] = t;
    return id;
}

void NSTimer_invalidate(NSTimerId timer) { W().timere.erase(timer); }

namespace gazda {

std::size_t CeasuriScadente() {
    if (W().inCeasuri) return 0;  // a block that opens a modal loop does not re-enter the timers
    W().inCeasuri = true;
    std::size_t n = 0;
    auto acum = Ceas::now();
    auto copie = W().timere;
    for (auto& [id, t] : copie) {
        if (W().timere.count(id) == 0 || t->urmator > acum) continue;
        t->urmator = acum + t->interval;
        ++n;
        t->bloc(id);
    }
    W().inCeasuri = false;
    return n;
}

void AlertaArchicad(const std::string& titlu, const std::string& text, const std::string& buton) {
    AlertaArchicadCu(titlu, text, buton, true);
}

void AlertaArchicadCu(const std::string& titlu, const std::string& text, const std::string& buton, bool activ) {
    std::size_t nr = W().alerte.size();
    W().alerte.push_back(control::FereastraArchicad{titlu, text, buton});
    auto f = std::make_shared<NSWindow>();
    f->title = titlu;
    f->contentView = Vedere(NSView::Fel::Vedere, "", "");
    auto corp = Vedere(NSView::Fel::Vedere, "", "");
    corp->subviews.push_back(Vedere(NSView::Fel::CampText, "", text));
    auto b = Vedere(NSView::Fel::Buton, buton, "");
    b->enabled = activ;
    bool inchisa = false;
    b->action = [&inchisa, nr] {
        inchisa = true;
        W().alerte[nr].apasata = true;
    };
    corp->subviews.push_back(b);
    f->contentView->subviews.push_back(corp);
    W().ferestre.push_back(f);
    control::DeschideModal();
    auto pana = Ceas::now() + W().asteptare;
    while (!inchisa) {
        control::Pompeaza();
        if (inchisa) break;
        if (Ceas::now() >= pana) {
            // Nobody pressed: the person at the screen does, and the test hears of it.
            std::fprintf(stderr, "gazda: alerta \"%s\" inchisa de om (nimeni n-a apasat)\n", titlu.c_str());
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    b->action = nullptr;
    std::erase(W().ferestre, f);
    W().alerte[nr].deschisa = false;
    control::InchideModal();
}

}  // namespace gazda

namespace gazda::control {

std::vector<FereastraArchicad> FerestreArchicad() { return W().alerte; }
void GolesteFerestrele() { W().alerte.clear(); }
void AsteptareAlerta(std::chrono::milliseconds cat) { W().asteptare = cat; }
void RidicaAlerta(const std::string& titlu, const std::string& text, const std::string& buton, bool activ) {
    AlertaArchicadCu(titlu, text, buton, activ);
}
int Ceasuri() { return static_cast<int>(W().timere.size()); }

}  // namespace gazda::control
