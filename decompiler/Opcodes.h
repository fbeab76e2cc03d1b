#pragma once

#include <cstdint>

// The kinds of instruction the structuring tells apart.
inline bool IsConditionalJump(std::uint8_t op)
{
    return (op >= 153 && op <= 166) || op == 198 || op == 199;
}
inline bool IsGoto(std::uint8_t op)
{
    return op == 167 || op == 200;
}
inline bool IsReturn(std::uint8_t op)
{
    return op >= 172 && op <= 177;
}
