#include <X11/Xlib.h>

namespace
{
// Under Xvfb without a window manager some atoms JUCE asks for do not exist; Xlib's default
// handler would end the test program for that.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

const bool installed = (XSetErrorHandler (ignoreXErrors), true);
} // namespace
