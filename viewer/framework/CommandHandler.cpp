/*
 * Keeps one entry per command id and answers both run and state requests from it.
 */
#include "CommandHandler.h"

bool CCommandHandler::OnCommand(int id) const
{
    const auto found = m_handled.find(id);
    if (found == m_handled.end())
        return false;
    found->second.m_run();
    return true;
}

bool CCommandHandler::OnUpdateCommand(int id, CCommandState& state) const
{
    const auto found = m_handled.find(id);
    if (found == m_handled.end())
        return false;
    // A missing test means enabled here and unchecked below; calling an empty std::function would
    // throw.
    state.m_bEnabled = !found->second.m_enabled || found->second.m_enabled();
    state.m_bChecked = found->second.m_checked && found->second.m_checked();
    return true;
}

void CCommandHandler::Handle(int id, Run run, Test enabled, Test checked)
{
    // Handling an id again replaces its earlier entry.
    m_handled[id] = {std::move(run), std::move(enabled), std::move(checked)};
}
