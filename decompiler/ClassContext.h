#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CJavaClass;
class CPoolReader;
class CSourceNames;
struct SEnumSwitchMap;
struct SExpression;

// A synthetic accessor javac made for its nest (access$000): what it does, over its parameters
// (locals 0, 1, ...), as one expression; the call is written as that expression.
struct SAccessor {
    std::shared_ptr<SExpression> value;
    bool isVoid = false;     // a statement, not a value
    std::vector<int> uses;   // how often each parameter is read
    bool inOrder = false;    // the parameters read once each, first to last
};

// An anonymous or local class as the code that creates it sees it: what each parameter of a
// constructor is, and what the new object may be taken as. For a local class, superArgument marks
// the parameters its source declares, and superCall is their descriptor.
struct SLocalClass {
    enum class ERole : std::uint8_t { outer, superArgument, captured };
    std::string constructor;          // the constructor's descriptor
    std::vector<ERole> roles;         // one per parameter of the constructor
    std::vector<std::string> fields;  // for each captured parameter, the field it is kept in (val$x)
    std::string superName;            // slashed: what `new` names in the source
    std::string superText;            // the same as source writes it, with its type arguments
    std::string superCall;            // the descriptor of the super constructor it calls
    int superOuter = -1;              // the parameter passed as an inner superclass's outer instance
    std::string type;                 // the descriptor the new object is taken as (its super class or interface)
    bool local = false;               // a local class: declared in its method, created by its own name
};

// What the code of one class's methods needs to know of the class itself.
struct SClassContext {
    std::string thisName;   // slashed
    std::string superName;  // slashed; empty for java/lang/Object
    bool isInterface = false;
    std::string outerField;  // an inner class's field for its outer instance (this$0), read as Outer.this
    std::string outerClass;  // slashed
    // The class's Signature gives it type parameters or its supertypes type arguments: what it
    // inherits may take generic types.
    bool genericClass = false;
    bool typeParameters = false;  // the class declares its own: its raw type erases what it inherits
    // The classes around this one that declare type parameters: Outer.this is an Outer<T>.
    std::set<std::string, std::less<>> genericOuters;
    const CPoolReader* pool = nullptr;
    const CSourceNames* names = nullptr;
    // Another class of the same file by its slashed name (a nested class, or a sibling such as the
    // Outer$1 that holds an enum switch's table); null when it is not at hand.
    std::function<const CJavaClass*(std::string_view)> lookup;
    // The constants a switch on an enum names by number: those of the table of an enum switch that
    // the synthetic class owner keeps in field, or with field empty those of the enum owner by
    // ordinal; null when it is not at hand or not exactly what javac writes.
    std::function<const SEnumSwitchMap*(std::string_view owner, std::string_view field)> enumSwitchMap;
    // The accessor owner.name(descriptor) when it is one that can be written as what it does; null when not.
    std::function<const SAccessor*(std::string_view owner, std::string_view name, std::string_view descriptor)> accessor;
    // An anonymous class that the code at site (method and offset) creates with the given constructor,
    // when it can be written inline there, or a local class made in the method that declares it;
    // null when it cannot be written.
    std::function<const SLocalClass*(std::string_view name, std::string_view constructor, const std::string& site)>
        localClass;
    // The body of an anonymous class created by creation, written with its captured locals named as
    // given (in the order of its captured parameters), its lines indented by indent.
    std::function<std::string(const SExpression& creation, const std::vector<std::string>& captured, int indent)>
        writeLocalClass;
    // The locals that anonymous and local classes captured, by class and field (val$x): the name the
    // source reads (this class's own and those of the classes around it).
    std::map<std::string, std::map<std::string, std::string>> captured;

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
