// libFuzzer entry: every input is decoded as a class file and everything the
// viewer would show about it is put into words: declarations, each method's code,
// the constant pool and the whole file as javap -v writes it; and it is compared as --diff compares.
#include "ClassComparison.h"
#include "ClassDetails.h"
#include "CodeText.h"
#include "Diagnostics.h"
#include "FuzzSink.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "ModifiedUtf8.h"
#include "PoolText.h"
#include "SignatureParser.h"
#include "VerboseText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Nothing is written. Half the inputs have their diagnostic texts formatted, so those
    // paths are covered; the other half take the paths that skip them when nobody listens.
    if (size % 2)
        CDiagnostics::SetSink({});
    else
        CDiagnostics::SetSink([](std::string_view text) { g_sink += text.size(); });

    CJavaClass javaClass;
    if (!javaClass.LoadBuffer(std::vector<std::uint8_t>(data, data + size)))
        return 0;
    javaClass.Parse();

    Use(AccessFlagsText(javaClass.m_accessFlags));
    Use(ModifiedUtf8ToUtf8(javaClass.m_thisName));
    Use(ModifiedUtf8ToUtf8(javaClass.m_superName));
    for (const auto& name : javaClass.m_interfaces)
        Use(ModifiedUtf8ToUtf8(name));
    for (const auto& member : javaClass.m_members) {
        Use(ModifiedUtf8ToUtf8(member.m_name));
        Use(ModifiedUtf8ToUtf8(MemberSignature(member, true)));
        Use(ModifiedUtf8ToUtf8(MemberSignature(member, false)));
    }

    // The second pass: the declaring attributes, read and put into words.
    const CClassDetails details(javaClass);
    Use(ModifiedUtf8ToUtf8(details.m_declaration));
    for (const auto& member : details.m_members) {
        Use(ModifiedUtf8ToUtf8(member.declaration));
        Use(member.constantValue);
        Use(member.defaultValue);
        for (const auto& annotation : member.annotations)
            Use(annotation);
    }
    for (const auto* texts : {&details.m_annotations, &details.m_recordComponents, &details.m_innerClasses,
                              &details.m_moduleDirectives})
        for (const auto& text : *texts)
            Use(text);
    for (const auto& problem : details.m_problems)
        Use(problem.reason);

    // Every method disassembled, with or without the tables, and the pool.
    const CAttributeIndex& index = details.Attributes().Index();
    const CPoolText pool(javaClass.m_image, index.Pool());
    std::string code;
    for (std::size_t member = 0; member < javaClass.m_members.size(); ++member)
        AppendMemberCode(code, javaClass, index, pool, member, size % 4 < 2);
    pool.AppendSection(code);
    Use(code);

    // The whole file as javap -v writes it: stack map frames, annotations, type annotations.
    CVerboseText verbose(javaClass, details.Attributes());
    std::string whole;
    verbose.Append(whole, {"fuzz.class", 0}, [] { return true; });
    Use(whole);
    for (const auto& problem : verbose.Problems())
        Use(problem.reason);

    // Signatures are seldom reached by changing a class image, so the bytes are read as one too.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string type;
    CSignatureParser(text).ParseField(type);
    SMethodSignature method;
    CSignatureParser(text).ParseMethod(method);
    SClassSignature klass;
    CSignatureParser(text).ParseClass(klass);
    Use(type + method.parameters + klass.superclass);

    // With itself every row is the same; with an empty record every one is added.
    const CJavaClass empty;
    const CClassComparison::SOptions options{true, CClassComparison::IsLinkable(javaClass), true};
    for (const CJavaClass* pOld : {static_cast<const CJavaClass*>(&javaClass), &empty}) {
        const CClassComparison comparison(*pOld, javaClass, options);
        for (const auto& row : comparison.m_interfaces)
            Use(row.name);
        for (const auto& row : comparison.m_members)
            Use(row.oldLine + row.newLine);
    }
    return 0;
}
