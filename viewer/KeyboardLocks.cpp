/*
 * Asks the X server for its named lock indicators through Xkb and returns the three answers as one
 * value. Built without X11, or running on another platform, it returns nothing.
 */
#include "KeyboardLocks.h"

#include <QGuiApplication>

#if defined(TESSARIN_HAVE_X11) && QT_CONFIG(xcb)
#define TESSARIN_READ_X11 1
#include <QtGui/qguiapplication_platform.h>
// Xlib's macros (None, Bool, Status...) clash with Qt's names, so it comes last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

bool IndicatorOn(Display* display, const char* name)
{
    // True means look up only: no atom is created, and a name the server does not know gives 0,
    // which counts as off.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return false;
    int on = 0;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on != 0;
}

} // namespace
#endif

std::optional<CKeyboardLocks> CKeyboardLocks::Read()
{
#ifdef TESSARIN_READ_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    CKeyboardLocks locks;
    locks.m_bCapsLock = IndicatorOn(display, "Caps Lock");
    locks.m_bNumLock = IndicatorOn(display, "Num Lock");
    locks.m_bScrollLock = IndicatorOn(display, "Scroll Lock");
    return locks;
#else
    return std::nullopt;
#endif
}
