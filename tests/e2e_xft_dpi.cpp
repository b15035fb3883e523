// Sets the X resource Xft.dpi on a display's root window, as desktops do for a high-resolution
// screen. Kept apart from the tests: Xlib's macros (None, Bool, Status) clash with GoogleTest's
// and Qt's names.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

bool SetXftDpi(const std::string& display, int dpi)
{
    ::Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return false;
    const std::string resources = std::string("Xft.dpi:\t").append(std::to_string(dpi)).append("\n");
    XChangeProperty(connection, DefaultRootWindow(connection), XInternAtom(connection, "RESOURCE_MANAGER", False),
                    XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(resources.c_str()),
                    static_cast<int>(resources.size()));
    XCloseDisplay(connection);
    return true;
}
