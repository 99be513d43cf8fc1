// The window system the add-on looks at from its own code: the application's windows with their
// view trees (push buttons, text fields, text views), repeating timers on the main run loop in
// its common modes (they fire inside modal loops too), and dispatch to the main queue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

using NSString = std::string;  // UTF-8

// Screen geometry: y grows upwards, origins are bottom-left corners.
struct NSPoint {
    double x = 0, y = 0;
    bool operator==(const NSPoint&) const = default;
};
struct NSSize {
    double width = 0, height = 0;
    bool operator==(const NSSize&) const = default;
};
struct NSRect {
    NSPoint origin;
    NSSize size;
    bool operator==(const NSRect&) const = default;
};
inline NSRect NSMakeRect(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }

// sRGB, 8-bit components.
struct NSColor {
    int r = 0, g = 0, b = 0;
    double a = 1;
    bool operator==(const NSColor&) const = default;
};

// A bitmap image: rows top to bottom, 4 bytes a pixel (red, green, blue, alpha; 8 bits each).
struct NSImage {
    int pixelsWide = 0, pixelsHigh = 0;
    std::vector<unsigned char> rgba;
};

// A drawing context that records what is drawn instead of painting pixels.
struct NSDrawOp {
    enum class Fel {
        UmpleOval,
        ConturOval,
        UmpleRotunjit,
        ConturRotunjit,
        Imagine,
        Text,
        Umbra,
        Salveaza,
        Restaureaza,
        Decupeaza
    };
    Fel fel = Fel::UmpleOval;
    NSRect rect;
    NSColor culoare;
    double grosime = 0;  // line width, shadow blur, or font size of a text
    double raza = 0;     // rounded rectangle
    NSString text;
    std::shared_ptr<const NSImage> imagine;  // the image drawn
    std::vector<NSRect> decupaj;             // the ovals the drawing is clipped to, outermost first
};
class NSGraphics {
public:
    void fillOval(NSRect r, NSColor c);
    void strokeOval(NSRect r, NSColor c, double width);
    void fillRoundedRect(NSRect r, double radius, NSColor c);
    void strokeRoundedRect(NSRect r, double radius, NSColor c, double width);
    // The whole image scaled into `r`: source-over, fraction 1, upright in a flipped view, high
    // interpolation.
    void drawImage(const std::shared_ptr<const NSImage>& image, NSRect r);
    void drawText(const NSString& t, NSRect r, double fontSize, NSColor c);
    void setShadow(NSColor c, double blur, NSPoint offset);
    // The clip is part of the saved state: a restore brings back the clip of its save.
    void saveGState();
    void restoreGState();
    void clipOval(NSRect r);
    std::vector<NSDrawOp> ops;

private:
    void Pune(NSDrawOp op);
    std::vector<NSRect> decupaj;
    std::vector<std::vector<NSRect>> salvate;
};
// The box a text takes within `box` (options 33: wrapped lines, the last visible one cut), with a fixed
// metric: each character is 0.5 em wide, each line 1.25 em high.
NSSize NSString_boundingRect(const NSString& text, NSSize box, double fontSize);
// UTF-16 length and a cut to the first `n` units (never inside a pair); the text is UTF-8.
std::size_t NSString_length(const NSString& text);
NSString NSString_prefix(const NSString& text, std::size_t n);

struct NSView {
    virtual ~NSView() = default;
    enum class Fel { Vedere, Buton, CampText, VedereText };
    Fel fel = Fel::Vedere;
    NSString title;        // push button
    NSString stringValue;  // text field, text view
    bool enabled = true;
    bool hidden = false;
    std::vector<std::shared_ptr<NSView>> subviews;
    std::function<void()> action;  // what a click on the button does

    // A view drawn and driven by its owner: frame, tooltip, redraw requests, and the mouse.
    NSRect frame;
    NSString toolTip;
    int needsDisplay = 0;  // redraws asked for
    virtual void drawRect(NSGraphics&, NSRect) {}
    virtual void mouseDown() {}
    virtual void mouseDragged() {}
    virtual void mouseUp() {}
    virtual void mouseEntered() {}
    virtual void mouseExited() {}
    virtual void rightMouseDown() {}
};
// Where the mouse is now, in screen coordinates.
NSPoint NSEvent_mouseLocation();
// A programmatic click on a push button (nothing happens when it is disabled).
void NSButton_performClick(NSView& buton);

struct NSScreen {
    NSRect frame, visibleFrame;
};
std::shared_ptr<NSScreen> NSScreen_mainScreen();

struct NSWindow {
    NSString title;
    bool visible = true;
    std::shared_ptr<NSView> contentView;

    // Geometry and order, for windows that follow other windows.
    NSRect frame;
    unsigned styleMask = 1;  // 1: titled
    bool miniaturized = false;
    bool isPanel = false;
    bool isSheet = false;
    int windowNumber = 0;
    std::weak_ptr<NSWindow> parentWindow;
    std::vector<std::weak_ptr<NSWindow>> childWindows;
    std::shared_ptr<NSWindow> attachedSheet;
    std::shared_ptr<NSScreen> screen;
    // A panel's settings, as its owner made it.
    bool releasedWhenClosed = true, opaque = true, hasShadow = true, becomesKeyOnlyIfNeeded = false, hidesOnDeactivate = true,
         floatingPanel = false, canBecomeKey = true, canBecomeMain = true;
    unsigned collectionBehavior = 0;
    int framesSet = 0;  // setFrame calls
};
// The content rectangle of a window frame (below a 28-high title bar for titled windows).
NSRect NSWindow_contentRectForFrameRect(const NSWindow& w, NSRect frame);
void NSWindow_setFrame(NSWindow& w, NSRect frame, bool display);
void NSWindow_orderAbove(NSWindow& w, int relativeToWindowNumber);
void NSWindow_orderFront(NSWindow& w);
void NSWindow_orderOut(NSWindow& w);
void NSWindow_addChildWindow(const std::shared_ptr<NSWindow>& parent, const std::shared_ptr<NSWindow>& child);
void NSWindow_removeChildWindow(const std::shared_ptr<NSWindow>& parent, const std::shared_ptr<NSWindow>& child);
void NSWindow_close(const std::shared_ptr<NSWindow>& w);  // leaves the application's windows
// A panel (not shown yet) with its content rectangle and style mask, listed among the windows.
std::shared_ptr<NSWindow> NSPanel_create(NSRect contentRect, unsigned styleMask);  // fir principal
bool NSApp_isHidden();
std::shared_ptr<NSWindow> NSApp_modalWindow();  // the running alert or dialog; null when none

// Context menus.
struct NSMenu;
struct NSMenuItem {
    NSString title;
    std::function<void()> action;
    bool enabled = true;
    bool separator = false;
    std::shared_ptr<NSMenu> submenu;
};
struct NSMenu {
    NSString title;
    bool autoenablesItems = true;
    std::vector<NSMenuItem> items;
};
// Shows the menu at the mouse and returns after it closed; the chosen item's action has run.
void NSMenu_popUpContextMenu(const NSMenu& menu, NSView& view);  // fir principal
// The application's windows, in the order the application lists them.
std::vector<std::shared_ptr<NSWindow>> NSApp_windows();

bool NSThread_isMainThread();
void dispatch_async_main(std::function<void()> bloc);

using NSTimerId = int;
// A repeating timer on the main run loop in the common modes; the block gets its own id.
NSTimerId NSTimer_scheduledRepeating(double secunde, std::function<void(NSTimerId)> bloc);  // fir principal
void NSTimer_invalidate(NSTimerId timer);
// A one-shot timer; it is gone after it fired.
NSTimerId NSTimer_scheduledOnce(double secunde, std::function<void(NSTimerId)> bloc);  // fir principal // fir principal
