#pragma once

#include <optional>

// The state of the Caps Lock, Num Lock and Scroll Lock keys, read from the
// window system. Qt has no portable way to ask, so it is read from the X
// server when the program runs there.
class CKeyboardLocks
{
public:
    bool m_bCapsLock = false;
    bool m_bNumLock = false;
    bool m_bScrollLock = false;

    // Nothing when the platform does not report the keys' state (Wayland, offscreen).
    static std::optional<CKeyboardLocks> Read();
};
