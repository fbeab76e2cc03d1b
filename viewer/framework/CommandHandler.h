#pragma once

#include "CommandState.h"

// A link in the chain a command travels along (view, document, frame,
// application). The first handler that claims a command runs it; a command no
// handler claims is shown disabled.
class CCommandHandler
{
public:
    virtual ~CCommandHandler() = default;

    // True when this handler owns the command and ran it.
    virtual bool OnCommand(int id)
    {
        (void)id;
        return false;
    }
    // True when this handler owns the command; state then says whether it is enabled and checked.
    virtual bool OnUpdateCommand(int id, CCommandState& state)
    {
        (void)id;
        (void)state;
        return false;
    }
};
