#pragma once

#include <functional>
#include <string>

class CClassDetails;

// The sections --details adds to a --print block, after Members: the class's
// declaration, kind, Java release and source file, each member's declaration
// in class-file order, then the record, sealed, nest, inner-class and module
// sections the class has, and last what was found malformed (Problems:).
// Class-file texts are escaped as the rest of the block.
class CDetailsBlock
{
public:
    // Between entries it calls spill(), which may write out what was appended; it
    // stops early (and returns false) when spill() returns false.
    static bool Append(std::string& out, const CClassDetails& details, const std::function<bool()>& spill);
};
