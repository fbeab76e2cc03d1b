#pragma once

// What a handler says about one command before its menu item or button is shown.
class CCommandState
{
public:
    bool m_bEnabled = true;
    bool m_bChecked = false;
};
