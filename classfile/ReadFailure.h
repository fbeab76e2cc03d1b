#pragma once

#include <cstring>
#include <string>
#include <utility>

// Every reader here fails the same way: false, with the reason handed to whoever asked for one.
inline bool Fail(std::string* pReason, std::string reason)
{
    if (pReason)
        *pReason = std::move(reason);
    return false;
}

// The same with the system's words for errno value error.
inline bool FailWithError(std::string* pReason, int error)
{
    return Fail(pReason, std::strerror(error));
}
