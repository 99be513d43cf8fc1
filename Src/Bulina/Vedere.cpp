// The badge's two views and its menu: drawing the disk, ring and state dot and the notice card,
// pressing, dragging and clicking, and the context menu with the latest notices.
#include <algorithm>
#include <cmath>

#include "Bulina/Bulina.hpp"
#include "Jurnal.hpp"
#include "Paleta/Paleta.hpp"

namespace bulina {

namespace {

// Turns mouse input into changes of the shared badge state and paints from that state. A press
// sets `apasat`, moving past a threshold makes it a drag, and the release decides between toggling
// the palette and storing a new position. Handlers change the state first and then call
// `Urmareste`, which copies it to `ultim`, places the panel and requests the redraw. The badge's
// ring and dot are drawn from `ultim`, apart from the hover effect, which reads `deasupra`
// directly.
const NSColor kDisc{11, 42, 74};
const NSColor kInelPaleta{56, 189, 248};
const NSColor kInel{255, 255, 255, 230.0 / 255.0};
const NSColor kConectat{34, 197, 94};
const NSColor kNeconectat{148, 163, 184};
const NSColor kAlb{255, 255, 255};
const NSColor kUmbra{0, 0, 0, 0.35};
const NSColor kUmbraAviz{0, 0, 0, 0.25};
const NSColor kChenarAviz{214, 222, 232};
const NSColor kTitlu{15, 23, 42};
const NSColor kText{51, 65, 85};
constexpr double kPrag = 3;  // how far a press may move and still be a click
constexpr std::size_t kUnitatiInMeniu = 160;

// Automatic enabling is off so that the flags given here hold: returning to the corner is offered
// only when the badge was dragged away, and the notices are disabled entries, there just to be
// read. They appear newest first, as `anunturi` keeps them, each cut to a menu-sized prefix.
void Meniu() {
    NSMenu m;
    m.autoenablesItems = false;
    m.items.push_back({"Deschide / închide asistentul", [] { tinta->comutaPaleta(); }, true, false, nullptr});
    m.items.push_back({"Pune bulina înapoi în colț", [] { tinta->inapoiInColt(); }, libera, false, nullptr});
    m.items.push_back({{}, {}, true, true, nullptr});
    m.items.push_back({"Ascunde bulina (o readuci din meniul VELTO)", [] { tinta->ascunde(); }, true, false, nullptr});
    if (!anunturi.empty()) {
        auto sub = std::make_shared<NSMenu>();
        sub->autoenablesItems = false;
        for (const std::string& a : anunturi)
            sub->items.push_back({NSString_prefix(a, kUnitatiInMeniu), {}, false, false, nullptr});
        m.items.push_back({{}, {}, true, true, nullptr});
        m.items.push_back({"Ultimele acțiuni Velto", {}, true, false, sub});
    }
    NSMenu_popUpContextMenu(m, *vedere);
}

}  // namespace

void CercCuSigla(NSGraphics& g, NSRect r) {
    g.fillOval(r, kDisc);
    if (!sigla) return;  // a logo that did not decode leaves the plain disk
    g.saveGState();
    g.clipOval(r);
    // One point larger on each side than the circle, so the clip and not the image's own border
    // forms the edge.
    g.drawImage(sigla, NSMakeRect(r.origin.x - 1, r.origin.y - 1, r.size.width + 2, r.size.height + 2));
    g.restoreGState();
}

void VeltoBulinaVedere::drawRect(NSGraphics& g, NSRect bounds) {
    const double d = bounds.size.width - 16;
    // The view starts with a 1 by 1 frame, where d would be -15.
    if (d <= 0) return;
    const NSRect cerc = NSMakeRect(8, 8, d, d);
    g.saveGState();
    // The state is saved around the disk alone, so the logo, ring and dot cast no shadow.
    g.setShadow(kUmbra, 6, {0, -2});
    g.fillOval(cerc, kDisc);
    g.restoreGState();
    CercCuSigla(g, cerc);
    const bool evidentiat = ultim.paletaVizibila || deasupra;
    // At the usual width of 68, d is 52: the ring is 2.08 wide, or 3.38 when the palette is open
    // or the pointer is over the badge. Hovering changes only the width, not the color.
    const double lw = std::max(d * (evidentiat ? 0.065 : 0.04), 1.2);
    // Inset by half the line width, so the stroke's outer edge falls on the disk's edge.
    g.strokeOval(NSMakeRect(8 + lw / 2, 8 + lw / 2, d - lw, d - lw), ultim.paletaVizibila ? kInelPaleta : kInel, lw);
    const double s = d * 0.3;
    // Centers the dot at 82% of the disk on both axes. With d = 52 it is 15.6 wide and starts at
    // 42.84; its white rim ends at 60.52, inside the view.
    const double p = 8 + 0.82 * d - s / 2;
    const double b = std::max(d * 0.04, 1.0);
    g.fillOval(NSMakeRect(p - b, p - b, s + 2 * b, s + 2 * b), kAlb);
    g.fillOval(NSMakeRect(p, p, s, s), ultim.conectat ? kConectat : kNeconectat);
}

// Remembers the pointer and the panel's origin in screen coordinates; dragging measures from these
// two points.
void VeltoBulinaVedere::mouseDown() {
    ACAPI_KeepInMemory(true);
    apasat = true;
    trasa = false;
    start = NSEvent_mouseLocation();
    startFereastra = panou ? panou->frame.origin : NSPoint{};
}

void VeltoBulinaVedere::mouseDragged() {
    if (!apasat || !panou) return;
    const NSPoint m = NSEvent_mouseLocation();
    // Exactly 3 is still a click; more on either axis starts a drag. Once set, `trasa` stays set,
    // so coming back to the start does not turn the drag into a click.
    if (!trasa && (std::abs(m.x - start.x) > kPrag || std::abs(m.y - start.y) > kPrag)) trasa = true;
    if (!trasa) return;
    NSRect f = panou->frame;
    // Computed from the press and not from the previous event, so rounding cannot add up.
    f.origin = {startFereastra.x + (m.x - start.x), startFereastra.y + (m.y - start.y)};
    NSWindow_setFrame(*panou, f, true);
}

void VeltoBulinaVedere::mouseUp() {
    if (!apasat) return;
    // Cleared before anything else, because `Urmareste` returns at once while it is set.
    apasat = false;
    ACAPI_KeepInMemory(true);
    if (!trasa) {
        if (PoateFiApasata()) {
            paleta::Comuta();
            Urmareste(true);
        }
        return;
    }
    auto p = principala.lock();
    if (!p || !panou) return;
    libera = true;
    const NSRect c = NSWindow_contentRectForFrameRect(*p, p->frame);
    const NSRect f = panou->frame;
    // The inverse of `Calculeaza`. In a content area 1200 wide starting at 0, 0, a panel dropped
    // at 500, 300 gives dx = 1200 - 560 = 640 and dy = 308, which lead back to 500 and 300. A drop
    // outside the area is stored unclamped, and `Urmareste` then brings the badge inside.
    dx = static_cast<int>(std::lround((c.origin.x + c.size.width) - (f.origin.x + f.size.width - 8)));
    dy = static_cast<int>(std::lround((f.origin.y + 8) - c.origin.y));
    SalveazaSetarile();
    jurnal::Scrie("bulina: lasata libera, dx " + std::to_string(dx) + ", dy " + std::to_string(dy));
    Urmareste(true);
}

void VeltoBulinaVedere::mouseEntered() {
    deasupra = true;
    // During a press only the flag changes; a later `Urmareste` applies it.
    if (!apasat) Urmareste(false);
}

void VeltoBulinaVedere::mouseExited() {
    deasupra = false;
    if (!apasat) Urmareste(false);
}

void VeltoBulinaVedere::rightMouseDown() {
    if (!PoateFiApasata()) return;
    ACAPI_KeepInMemory(true);
    Meniu();
    Urmareste(true);
}

void VeltoAvizVedere::drawRect(NSGraphics& g, NSRect bounds) {
    // Leaves 8 on each side for the shadow, matching the 16 that `ArataAvizul` adds to the height.
    const NSRect card = NSMakeRect(bounds.origin.x + 8, bounds.origin.y + 8, bounds.size.width - 16, bounds.size.height - 16);
    g.saveGState();
    g.setShadow(kUmbraAviz, 6, {0, -8.0 / 3});
    g.fillRoundedRect(card, 10, kAlb);
    g.restoreGState();
    g.strokeRoundedRect(card, 10, kChenarAviz, 1);
    CercCuSigla(g, NSMakeRect(card.origin.x + 12, card.origin.y + 12, 30, 30));
    // Measured with the same width and font size as in `ArataAvizul`; the two must agree, or the
    // body would not fit the height computed there.
    const double titlu = std::ceil(NSString_boundingRect("Velto a modificat modelul", {274, 1000}, 13).height);
    g.drawText("Velto a modificat modelul", NSMakeRect(card.origin.x + 54, card.origin.y + 12, 274, titlu), 13, kTitlu);
    const double sus = 12 + titlu + 3;
    // With a title of 16 and a card of 73, the body starts at 31 and gets 30. The column of 274 is
    // the card's 340 less 54 for the logo side and 12 on the right.
    g.drawText(text, NSMakeRect(card.origin.x + 54, card.origin.y + sus, 274, std::max(0.0, card.size.height - sus - 12)), 12,
               kText);
}

// Closes the card early and cancels its timer; the notice stays in the menu's list.
void VeltoAvizVedere::mouseUp() {
    ACAPI_KeepInMemory(true);
    AscundeAvizul();
}

void VeltoBulinaTinta::comutaPaleta() {
    paleta::Comuta();
    Urmareste(true);
}

// The dragged distances stay stored, but `Calculeaza` ignores them once `libera` is false.
void VeltoBulinaTinta::inapoiInColt() {
    libera = false;
    SalveazaSetarile();
    jurnal::Scrie("bulina: inapoi in colt");
    Urmareste(true);
}

// The menu opens from a badge on screen, so the toggle here means hiding.
void VeltoBulinaTinta::ascunde() { Comuta(); }

}  // namespace bulina
