#pragma once

#include "CommandState.h"

#include <functional>
#include <map>

// A link in the chain a command travels along (view, document, frame,
// application). A handler says once, per command, what runs it and whether it
// is enabled or checked; the first handler that has a command runs it, and a
// command no handler has is shown disabled.
class CCommandHandler
{
public:
    using Run = std::function<void()>;
    using Test = std::function<bool()>;

    virtual ~CCommandHandler() = default;

    // True when this handler has id and ran it.
    bool OnCommand(int id) const;
    // True when this handler has id; state then says whether it is enabled and checked.
    bool OnUpdateCommand(int id, CCommandState& state) const;

protected:
    // id runs run; enabled (empty: always) and checked (empty: never) are asked before it shows.
    void Handle(int id, Run run, Test enabled = {}, Test checked = {});

private:
    struct SHandled {
        Run m_run;
        Test m_enabled;
        Test m_checked;
    };
    std::map<int, SHandled> m_handled;
};
