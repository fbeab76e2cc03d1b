#pragma once

#include "ClassAttributes.h"
#include "StackMapTable.h"
#include "TypeAnnotationText.h"

#include <cstddef>
#include <string>
#include <vector>

class CJavaClass;
class CPoolText;

// What javap -v writes of a method's code beyond javap -c -l: the Code attribute's
// own attributes, its stack map frames, its type annotations and the local variable
// type table, in the pieces --format=json carries.
struct SCodeExtras {
    struct SFrame {
        std::uint8_t frameType = 0;
        const char* kind = "";              // "append", as javap names it
        std::uint32_t offset = 0;           // the code offset the frame applies to
        std::uint16_t offsetDelta = 0;
        std::vector<std::string> locals;    // "int", "class java/lang/String", "uninitialized 8"
        std::vector<std::string> stack;
    };
    std::vector<SAttribute> attributes;     // the Code attribute's table, as stored
    std::vector<SFrame> frames;
    std::vector<STypeAnnotationText> typeAnnotations;
    std::vector<std::string> localVariableTypes;  // javap's rows: "0       5     0  this   LBox<TT;>;"
};

// javap's word for a verification type: int, null, this, class java/lang/String, uninitialized 8.
void AppendVerificationType(std::string& out, const SVerificationType& type, const CPoolText& pool);

// The extras of member's Code attribute; false, and extras untouched, when it has none.
// Whatever is malformed goes to problems, naming owner.
bool MemberCodeExtras(SCodeExtras& extras, const CJavaClass& javaClass, const CAttributeIndex& index,
                      const CPoolText& pool, std::size_t member, const std::string& owner,
                      std::vector<SProblem>& problems);
