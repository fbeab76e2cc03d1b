#pragma once

#include "ConstantPool.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// One attribute_info.
struct SAttribute {
    std::string_view name;     // its name as stored (modified UTF-8), empty when the index names no Utf8
    std::uint32_t offset = 0;  // where its info starts in the image (after the 6-byte header; images are below 2 GiB)
    std::uint32_t length = 0;  // attribute_length; offset + length is inside the image
};

// What the one walk of a class file's layout found besides the record's fields:
// the pool's index and where every attribute lies, so that no reader walks the
// layout again. It refers into the image the walk read.
struct SClassLayout {
    // A range [first, end) of attributes.
    using Range = std::pair<std::uint32_t, std::uint32_t>;

    // Indexed before anything could be looked up. When the walk stopped inside the
    // pool it holds the entries before the one it stopped at, and poolIndexed is false.
    CConstantPool pool;
    bool poolIndexed = false;
    // Every attribute the walk stepped over, each member's table in member order,
    // then the class's. A table the walk stopped in holds the attributes before the
    // one that does not fit.
    std::vector<SAttribute> attributes;
    std::vector<Range> memberTables;  // one for each member the walk kept, in m_members' order
    bool classTableReached = false;
    Range classTable;
};
