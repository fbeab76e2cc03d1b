#pragma once

#include "CodeAttribute.h"
#include "InstructionReader.h"
#include "LocalWebs.h"
#include "Statement.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SClassContext;
struct SEnumSwitchMap;

// One local of the source: a parameter, a variable of the body or a temporary.
struct SVariable {
    std::string name;
    std::string type;         // erased, as a descriptor
    std::string genericType;  // a parameter's source type when its Signature says more
    bool parameter = false;
    bool catchParameter = false;  // declared by its catch clause, not at the top
    bool typeFromTable = false;   // the LocalVariableTable gave the type
    bool binding = false;         // a pattern's: declared where the instanceof matches, never at the top
    int slot = -1;                // for a local of the code (no temporary)
    int web = -1;                 // without a table: the web of the slot it is
    bool unused = false;          // nothing reads or writes it any more: not declared
};

struct SMethodBody {
    std::vector<SVariable> variables;  // the parameters first, in order
    std::vector<SStatement> statements;
    // The method's local classes are declared after this many statements (once the locals they
    // capture are), and the locals of their types after them; before the statements when 0.
    std::size_t localClassesAfter = 0;
};

// Limits that keep hostile code from taking unbounded time or memory: past them
// the method falls back.
struct SDecompileLimits {
    std::size_t steps = 2'000'000;  // instructions simulated, retries included
    int depth = 150;                // nesting of statements and expressions
};

// Turns one method's code into statements: the instructions become expressions
// on a simulated operand stack, the jumps become if/else, loops, switches, breaks
// and continues, the exception table becomes try/catch. Only code whose every
// jump maps to one of those exactly is accepted; anything else fails with a
// reason, and the method falls back to its bytecode.
class CMethodDecompiler
{
public:
    CMethodDecompiler(const SClassContext& context, std::uint16_t access, std::string_view name,
                      std::string_view descriptor, const CCodeAttribute& code,
                      const std::vector<std::string_view>& parameterNames, SDecompileLimits limits = {});

    bool Run(SMethodBody& out);
    const std::string& Reason() const { return m_reason; }

private:
    struct SInsn {
        SInstruction in;
        std::uint32_t length = 0;
        int target = -1;                 // a branch's target index
        std::vector<std::int64_t> keys;  // a switch's keys and target indexes
        std::vector<int> targets;
        int defaultTarget = -1;
    };
    struct SHandler {
        int start = 0;
        int end = 0;
        int handler = 0;
        std::string type;  // slashed; empty for any
        bool consumed = false;
        int region = -1;  // the try-with-resources or try/finally whose ranges this entry joins
    };
    // A try statement whose exits each run a copy of the same code: a finally block, the release
    // of a synchronized block's monitor, the close of a try-with-resources' resource. The copies
    // are erased; what is left reads as the source did.
    enum class ERegion : std::uint8_t { tryFinally, monitor, resource };
    struct SRegion {
        ERegion kind = ERegion::tryFinally;
        int start = 0;    // the first instruction protected
        int handler = 0;  // the catch-any (or Throwable) handler, after the protected code
        int finallyEnd = 0;  // a finally block: its handler's copy is [handler + 1, finallyEnd)
        int exit = 0;     // the instruction after the handler
        int slot = -1;    // the monitor's or the resource's local
        std::string type;  // the class a resource's close is called on
    };
    struct SBreakable {
        bool isLoop = false;
        int head = -1;      // continue goes here
        int exit = -1;      // break goes here
        std::string label;  // given when a break or continue needs it
        int continues = 0;
    };
    using Stack = std::vector<ExpressionPtr>;
    // A switch expression being read: where its values go and what it has yielded so far.
    struct SYielding {
        std::vector<int> exits;             // its end, and the places that end counts as
        std::vector<ExpressionPtr> values;  // each value yielded
        // The locals javac keeps the values below a switch expression in (when a case holds a try
        // statement), loaded again before each value: the same at every yield.
        std::vector<int> kept;
        bool keptKnown = false;
    };
    // What reading a switch as a statement changes, kept so that it can be read again as an expression.
    struct SReadState {
        std::vector<SVariable> variables;
        std::map<std::string, int> variableKeys;
        std::vector<std::vector<std::string>> storeTypes;
        std::map<int, std::string> captured;
        std::vector<SBreakable> breakables;
        std::vector<bool> consumed;
    };
    // javac's pattern switch: the selector kept in a local and a restart index beside it, then a loop
    // around invokedynamic typeSwitch (or enumSwitch) and the switch on the case it finds; a guard
    // that does not hold sets the index past its case and goes round again.
    struct STypeSwitch {
        int start = 0;         // where the selector is on the stack: its null check, or its store
        int call = 0;          // the invokedynamic; the switch follows it, the loop starts two before
        int selectorSlot = -1;
        int indexSlot = -1;
        bool nullCheck = false;  // Objects.requireNonNull(selector) first: there is no case null
    };
    void FindTypeSwitches();
    bool PatternSwitch(const STypeSwitch& site, int end, const std::vector<int>& follows, Stack& stack,
                       std::vector<SStatement>& out, bool expressionOnly, int& next);
    // The pattern switch read as a statement, or as an expression (yielding).
    bool PatternSwitchAs(bool expression, const STypeSwitch& site, const std::vector<SCaseLabel>& labels, int end,
                         const std::vector<int>& follows, Stack& stack, std::vector<SStatement>& out, int& next);
    // The labels the bootstrap method's arguments give, in order.
    bool SwitchLabels(const STypeSwitch& site, std::vector<SCaseLabel>& labels);
    bool EnumLabel(std::uint16_t index, std::string& text);
    // One case from start: a type pattern's binding stored, a guard, the body; where the loads and
    // stores of the selector and the index are, in seen.
    bool PatternCase(const STypeSwitch& site, int start, int caseEnd, int label, SSwitchCase& c, int& bodyStart,
                     std::vector<int>& seen);
    SReadState SaveState() const;
    void RestoreState(SReadState state);
    // A pattern found in the code: a type pattern's binding (the store javac wrote after its test),
    // or a record pattern's components.
    struct SPatternSite {
        std::string type;  // the type tested or declared; a record pattern's record
        bool record = false;
        std::vector<SPatternSite> components;
        int store = -1;  // the binding's store, for its web
        int slot = -1;
        char kind = 'A';
        std::uint32_t pc = 0;
        std::uint32_t next = 0;
    };
    // What reading a record pattern's components gathers: the accessor calls, each alone in a range
    // of the MatchException handler; the stores of javac's own locals; where its tests go when
    // they do not match (-1 until one is found).
    struct SDeconstruction {
        std::vector<int> calls;
        std::vector<int> stores;
        int handler = -1;
        int fail = -1;
    };
    // One test of a condition (its operands computed from start, then the jump at jump), or a
    // goto of the condition (cond null, target where it goes).
    struct SNode {
        int start = 0;
        ExpressionPtr cond;  // true: jump to target
        int target = 0;
        int fall = 0;
        int jump = 0;
    };

    bool Fail(std::string reason);
    bool Decode();
    // The instanceof patterns javac wrote as a test and a store: each store goes into its test.
    void FindPatterns();
    // Back to the code as it was read, for an attempt without patterns.
    void DropPatterns();
    // The components of the record (a descriptor) whose value the local slot holds, read from at on
    // (the instruction after its store); at ends after them. For a record pattern's test, or a
    // case label's once the switch has tested the record's type.
    bool RecordComponents(int& at, int slot, const std::string& record, SPatternSite& out,
                          SDeconstruction& into) const;
    bool AccessorCall(int at, int slot, const std::string& record, std::string& type, int& handler) const;
    bool IsMatchExceptionHandler(int handler) const;
    bool FailsTo(int at, int& fail) const;
    // The binding a pattern stores with the instruction at store, of type; false for none javac writes.
    bool BindingSite(int store, const std::string& type, SPatternSite& out) const;
    bool TableTypes(int slot, std::uint32_t next, const std::string& type) const;
    // True when a local table names slot where a store's value starts (at next).
    bool Named(int slot, std::uint32_t next) const;
    // The pattern of a site, its bindings made variables of this attempt.
    bool MakePattern(const SPatternSite& site, SPattern& out);
    // The webs of the locals, for the slots no LocalVariableTable entry names.
    bool FindWebs();
    // Attempt until the types of the locals settle.
    bool Attempts(SMethodBody& out);
    // The class each stack map frame gives each local, by the frame's instruction; the frames' points are watched.
    void ReadFrames();
    // The one class the frames give the value of a local of the code where it is live, if they give one.
    std::string FrameType(const SVariable& variable) const;
    bool Attempt(SMethodBody& out);
    // Every pattern's binding is used only where the source sees it matched.
    bool BindingsInScope(const std::vector<SStatement>& statements);
    bool Region(int begin, int end, const std::vector<int>& follows, Stack& stack, std::vector<SStatement>& out,
                bool expressionOnly);
    // One instruction on the simulated stack, by family: constants, loads and stores of locals
    // and array elements, the stack's own operations, arithmetic, then fields, calls, new and casts.
    bool Step(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    // f++ or f-- inside an expression, of a field or array element, from the dup at index: its copy
    // below the value, one added or taken, the store; true, and next past the store, when it is that.
    bool Increment(int index, int end, Stack& stack, int& next);
    bool PushConstant(const SInsn& insn, Stack& stack);
    bool LoadConstant(long poolIndex, Stack& stack);
    bool LoadLocal(int index, int slot, char kind, Stack& stack);
    bool LoadElement(std::uint8_t op, Stack& stack);
    bool StoreElement(Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    bool StackOperation(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    bool Drop(bool twoWords, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    bool Arithmetic(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    bool Binary(const char* text, std::string type, Stack& stack);
    bool Negation(std::string type, Stack& stack);
    bool Convert(const char* type, Stack& stack);
    bool Increment(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    bool ObjectOperation(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    bool AccessField(int index, bool isStatic, bool isPut, Stack& stack, std::vector<SStatement>& out,
                     bool expressionOnly);
    bool NewObject(const SInsn& insn, Stack& stack);
    bool NewArray(const SInsn& insn, Stack& stack);
    bool CheckType(const SInsn& insn, Stack& stack);
    bool Loop(int head, int end, Stack& stack, std::vector<SStatement>& out, int& next);
    // A loop whose body runs to exit with every jump back to head inside it (a continue).
    bool OpenLoop(int head, int exit, std::vector<SStatement>& out, int& next);
    bool LoopBody(int head, int last, int continueAt, std::vector<SStatement>& body, SBreakable& breakable);
    // A condition from the jump at index on: a choice of values (?:), or an if with or without else.
    bool Conditional(int index, int end, const std::vector<int>& follows, Stack& stack, std::vector<SStatement>& out,
                     bool expressionOnly, int& next);
    // The tests of the condition that starts with the jump at index, put together into one.
    bool Condition(int index, int end, Stack& stack, SNode& merged);
    void Tests(int index, int end, const Stack& stack, ExpressionPtr first, std::vector<SNode>& pieces,
               int& chainEnd);
    // The first count pieces as one test that falls to regionEnd, when && || and ?: make them one.
    bool Reduce(const std::vector<SNode>& pieces, int count, int regionEnd, SNode& merged) const;
    // cond ? a : b after the condition: two arms that each push one value.
    bool Choice(int index, const SNode& merged, int end, const std::vector<int>& follows, Stack& stack, int& next);
    // A choice of values among a test's operands ((a ? b : c) > 0), entered only at index.
    bool NestedChoice(int index, int end, Stack& stack, int& next);
    bool IfJump(int index, const SNode& merged, int end, const std::vector<int>& follows,
                std::vector<SStatement>& out, int& next);
    bool IfElse(const SNode& merged, int end, const std::vector<int>& follows, std::vector<SStatement>& out,
                int& next);
    // Where the else block of an if whose then block [S, T) ends in a return or throw ends, when a
    // jump inside the then block leaves the if/else; -1 when none does.
    int ElseEnd(int S, int T, int end) const;
    // Whether a jump to target is a break or continue of a statement being read (JumpStatement's test).
    bool IsBreakOrContinue(int target) const;
    bool Switch(int index, int end, const std::vector<int>& follows, Stack& stack, std::vector<SStatement>& out,
                int& next);
    // The table of an enum switch that e reads; null when e is no such read.
    const SEnumSwitchMap* SwitchTable(const SExpression& e) const;
    bool EnumSwitchKey(ExpressionPtr& key, const std::vector<std::int64_t>& keys, const SEnumSwitchMap*& table);
    // The int the switch insn switches on, taken from the stack (an enum read through table, if javac's).
    bool SwitchKey(const SInsn& insn, Stack& stack, ExpressionPtr& key, const SEnumSwitchMap*& table);
    // A case of the switch insn at start: the keys that lead there, and whether the default does.
    static SSwitchCase CaseAt(const SInsn& insn, int start);
    static void CaseConstants(const SEnumSwitchMap& table, std::vector<SSwitchCase>& cases);
    // Where a switch's cases before the last one break to (its end), or the region's end.
    int SwitchEnd(int index, int end, const std::vector<int>& follows) const;
    // A switch as a statement or, where its cases leave a value at its end, as an expression.
    bool SwitchAt(int index, int end, const std::vector<int>& follows, Stack& stack, std::vector<SStatement>& out,
                  bool expressionOnly, int& next);
    // A switch read by read(false) as a statement or read(true) as an expression: an expression where
    // values wait below it; else first as a statement, and again as an expression where that fails
    // (inside a switch expression, the other way round). What the failed reading changed is undone.
    bool EitherForm(Stack& stack, std::vector<SStatement>& out, bool expressionOnly,
                    const std::function<bool(bool)>& read);
    // switch (k) { case 1 -> v; ... } read as the value its cases leave at its end.
    bool SwitchExpression(int index, int end, const std::vector<int>& follows, Stack& stack, int& next);
    // The switch expression of the switch statement read with yielding, on the stack.
    bool SwitchValue(const std::shared_ptr<std::vector<SStatement>>& statements, const SYielding& yielding,
                     const ExpressionPtr& key, Stack& stack);
    // True when a jump to target with a value takes it to the end of the switch expression being read.
    bool IsYieldTarget(int target) const;
    // The cases of a switch expression that ends at exit are read between these two: its yields go
    // there, the loops around it are out of reach (kept in outer).
    void BeginYielding(int exit, int end, const std::vector<int>& follows, std::vector<SBreakable>& outer);
    SYielding EndYielding(std::vector<SBreakable>& outer);
    // The value on top of the stack as the switch expression's value: yield value.
    bool Yield(Stack& stack, std::vector<SStatement>& out);
    // Where a chain of gotos from target leads.
    int Resolved(int target) const;
    // True when the instructions from index load locals and jump with them to the end of the switch
    // expression being read: a yield's jump, which javac leaves out of a try block's range.
    bool IsYieldTail(int index) const;
    // The locals javac keeps a switch expression's value in before it yields it, taken out where nothing else reads them.
    void FoldYieldTemporaries(std::vector<SStatement>& statements);
    bool Try(int index, int end, const std::vector<int>& follows, Stack& stack, std::vector<SStatement>& out,
             int& next);
    bool TryBounds(int index, int end, const std::vector<int>& follows, std::vector<SHandler*>& group,
                   std::vector<int>& handlerStarts, int& tryEnd, int& catchEnd);
    // One catch clause; left: what its handler leaves on the stack.
    bool Catch(int handler, int handlerEnd, const std::vector<SHandler*>& group, const std::vector<int>& follows,
               SCatch& out, Stack& left);
    bool ReadsCaught(const Stack& values, const SCatch& c) const;
    void StoreCaught(int handler, int slot, SCatch& out);
    bool TryRegion(int index, SHandler& entry, int end, const std::vector<int>& follows, std::vector<SStatement>& out,
                   int& next);
    bool Synchronized(int index, int end, const std::vector<int>& follows, Stack& stack, std::vector<SStatement>& out,
                      int& next);
    // Finds the finally blocks, monitors and resources before any structuring, erases their copies.
    bool FindRegions();
    bool FinallyRegion(int handler, std::vector<SHandler>& entries);
    bool MonitorRegion(int handler, std::vector<SHandler>& entries);
    bool ResourceRegion(int handler, std::vector<SHandler>& entries, bool& matched);
    bool Gaps(std::vector<SHandler>& entries, int handler, std::vector<std::pair<int, int>>& gaps);
    static void TrimOwnCover(std::vector<SHandler>& entries, int handler, int length);
    struct SCopy {
        int start = 0;
        int end = 0;
        int jumpsTo = -1;  // where a copy that ends in a jump of its own goes on
    };
    bool Copies(int gapStart, int gapEnd, std::vector<SCopy>& copies,
                const std::function<bool(int, int&, int&)>& matches);
    bool IsHandlerStore(int index) const;
    void EraseCopies(const std::vector<SCopy>& copies);
    bool SameCode(int copy, int from, int to, int caughtSlot, int& copyEnd, int& jumpsTo);
    bool SameEntries(int copy, int copyEnd, int from);
    bool IsCall(int index, std::string_view name, std::string_view descriptor) const;
    void Erase(int begin, int end);
    void EraseReturnTemporaries();
    bool CheckRegionExits(const std::vector<SHandler>& entries, const SRegion& region);
    void JoinRanges();
    void IndexSources();
    bool Jump(int index, int target, int end, const std::vector<int>& follows, std::vector<SStatement>& out);
    bool JumpStatement(int target, SStatement& out);
    bool ConditionOf(int index, Stack& stack, ExpressionPtr& cond);
    bool IsInside(int begin, int end) const;
    // Puts every value on the stack that a statement could change or reorder into a temporary first.
    bool Spill(Stack& stack, std::vector<SStatement>& out, int writtenVariable);
    bool Emit(Stack& stack, std::vector<SStatement>& out, SStatement statement, int writtenVariable);
    // An expression's value as a statement of its own, or the failure inside an expression.
    bool EmitExpression(ExpressionPtr e, int writtenVariable, Stack& stack, std::vector<SStatement>& out,
                        bool expressionOnly);
    bool Push(Stack& stack, ExpressionPtr e);
    bool Pop(Stack& stack, ExpressionPtr& value);
    bool Invoke(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    bool ConstructorCall(struct SMemberRef& ref, const std::string& returnType, std::vector<std::string>& parameters,
                         std::vector<ExpressionPtr>& args, const ExpressionPtr& receiver, Stack& stack,
                         std::vector<SStatement>& out, bool expressionOnly);
    bool InvokeDynamic(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    bool LocalClassCreated(const SExpression& creation, SExpression& call);
    bool ResolveAccessor(const struct SAccessor& accessor, const std::vector<ExpressionPtr>& args, ExpressionPtr& out);
    bool CapturedFinal(std::vector<SStatement>& statements);
    // Where the local classes go: after the declarations of the locals they capture, which stand in the
    // method's own block, before anything that names a local class.
    bool LocalClassesPlace(SMethodBody& body);
    bool Nameable(const std::vector<SStatement>& statements);
    // A lambda made by LambdaMetafactory.metafactory, or altMetafactory (alternative).
    bool Lambda(const struct SBootstrap& bootstrap, bool alternative, std::string_view descriptor, Stack& stack,
                std::vector<SStatement>& out, bool expressionOnly);
    bool LambdaBounds(const struct SBootstrap& bootstrap, std::vector<std::string>& bounds) const;
    bool StoreLocal(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    bool Duplicate(int index, int words, int skip, Stack& stack, std::vector<SStatement>& out, bool expressionOnly);
    int Variable(int slot, char kind, int index, bool store);
    // The variable of slot at pc (a store's also at next, where its value's range starts); index is
    // the instruction whose web it is when no table names the slot.
    int VariableAt(int slot, char kind, std::uint32_t pc, std::uint32_t next, int index, bool store);
    int AddVariable(SVariable variable);
    // A new local of type declared with value; the local's expression is returned.
    ExpressionPtr DeclareTemporary(const ExpressionPtr& value, std::string type, std::vector<SStatement>& out);
    bool CheckDepth(const ExpressionPtr& e);
    bool IsLoopHeadCandidate(int index, int end, int& last) const;
    bool StartsTry(int index) const;
    void FinishTypes(bool& retry);

    const SClassContext& m_context;
    std::uint16_t m_access;
    std::string_view m_name;
    std::string_view m_descriptor;
    const CCodeAttribute& m_code;
    std::vector<std::string_view> m_parameterNames;
    SDecompileLimits m_limits;

    std::vector<SInsn> m_insns;
    std::vector<int> m_indexOfPc;
    std::vector<std::vector<int>> m_sources;
    CLocalWebs m_webs;
    std::vector<std::pair<int, std::vector<std::string>>> m_frameLocals;  // per frame: a descriptor per slot, or ""
    std::vector<SHandler> m_handlers;
    std::vector<SRegion> m_regions;
    std::vector<std::vector<SHandler>> m_regionRanges;  // each region's entries as the table had them
    std::vector<bool> m_erased;  // instructions of copies taken out
    std::vector<SBreakable> m_breakables;
    std::map<int, std::string> m_captured;  // locals anonymous classes capture, and the field each is kept in
    std::vector<int> m_localCaptured;       // of those, the locals of the code local classes capture
    std::map<int, SPatternSite> m_patterns;  // by the instanceof's index
    std::vector<SInsn> m_unpatterned;        // the instructions before the patterns took their stores
    std::vector<SHandler> m_unpatternedHandlers;
    int m_codeEnd = 0;                       // where the code ends, before a MatchException handler taken out
    bool m_bindingsOutOfScope = false;       // what ended the attempt with patterns
    std::vector<char> m_noChoice;  // per instruction: no choice of values starts at its jump
    int m_depth = 0;
    std::size_t m_steps = 0;

    std::vector<SVariable> m_variables;
    std::map<std::string, int> m_variableKeys;
    std::vector<std::vector<std::string>> m_storeTypes;  // per variable, the types stored into it
    std::map<int, std::string> m_seededTypes;            // from an earlier attempt
    int m_parameterCount = 0;
    bool m_fillingArray = false;  // an array initializer's store may take one of its array's copies
    std::vector<SYielding> m_yielding;  // the switch expressions being read, innermost last
    std::map<int, STypeSwitch> m_typeSwitches;  // by start
    bool m_noValue = false;  // a switch read as an expression failed where it cannot be one (a case gives no value)
    std::string m_reason;
};
