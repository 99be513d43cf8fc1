// The window system the add-on looks at from its own code: the application's windows with their
// view trees (push buttons, text fields, text views), repeating timers on the main run loop in
// its common modes (they fire inside modal loops too), and dispatch to the main queue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

using NSString = std::string;  // UTF-8

struct NSView {
    enum class Fel { Vedere, Buton, CampText, VedereText };
    Fel fel = Fel::Vedere;
    NSString title;        // push button
    NSString stringValue;  // text field, text view
    bool enabled = true;
    bool hidden = false;
    std::vector<std::shared_ptr<NSView>> subviews;
    std::function<void()> action;  // what a click on the button does
};
// A programmatic click on a push button (nothing happens when it is disabled).
void NSButton_performClick(NSView& buton);

struct NSWindow {
    NSString title;
    bool visible = true;
    std::shared_ptr<NSView> contentView;
};
// The application's windows, in the order the application lists them.
std::vector<std::shared_ptr<NSWindow>> NSApp_windows();

bool NSThread_isMainThread();
void dispatch_async_main(std::function<void()> bloc);

using NSTimerId = int;
// A repeating timer on the main run loop in the common modes; the block gets its own id.
NSTimerId NSTimer_scheduledRepeating(double secunde, std::function<void(NSTimerId)> bloc);  // fir principal
void NSTimer_invalidate(NSTimerId timer);                                                   // fir principal
