#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CJavaClass;
class CPoolReader;
class CSourceNames;

// What the code of one class's methods needs to know of the class itself.
struct SClassContext {
    std::string thisName;   // slashed
    std::string superName;  // slashed; empty for java/lang/Object
    bool isInterface = false;
    std::string outerField;  // an inner class's field for its outer instance (this$0), read as Outer.this
    std::string outerClass;  // slashed
    const CPoolReader* pool = nullptr;
    const CSourceNames* names = nullptr;
    // Another class of the same file by its slashed name (a nested class, or a sibling such as the
    // Outer$1 that holds an enum switch's table); null when it is not at hand.
    std::function<const CJavaClass*(std::string_view)> lookup;

    struct SField {
        bool isStatic = false;
        bool isFinal = false;
        bool hasConstant = false;
        std::string genericType;  // source text when the Signature's type differs from the erased one
    };
    // Keyed by name + ":" + descriptor.
    std::map<std::string, SField> fields;

    struct SMethod {
        std::vector<std::string> genericParameters;  // source texts, empty string where erased is right
        std::string genericReturn;                   // empty when erased is right
        bool usesMethodVariables = false;            // a parameter names the method's own type variables
    };
    std::map<std::string, SMethod> methods;
};
