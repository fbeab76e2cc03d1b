#pragma once

#include "ClassLayout.h"
#include "JavaMember.h"

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

// Everything a parse decodes into a class record. It is one value so that each
// load resets all of it by one assignment: nothing of an earlier class survives.
struct SJavaClassState {
    // Member texts and interface names refer into the image or m_texts: decoding copies no text
    // per member, and a file that names one long text many times cannot multiply it in memory.
    std::vector<std::string_view> m_interfaces;  // dotted interface names, class-file order
    std::uint32_t m_accessFlags = 0;        // class flags with bit 0x0020 (ACC_SUPER) cleared
    std::vector<CJavaMember> m_members;     // fields in file order, then methods; fixed after Parse
    std::string m_superName;                // empty for java.lang.Object and module-info
    std::string m_thisName;
    std::uint16_t m_majorVersion = 0;
    std::uint16_t m_minorVersion = 0;
    std::forward_list<std::string> m_texts;  // dotted class names, each kept once (a list never moves them)

    // Where and why Parse stopped early, e.g. "method 3 name index" at 812.
    bool m_bStoppedEarly = false;
    std::size_t m_stopOffset = 0;
    std::string m_stopReason;

    // The pool's index and where every attribute lies, for the readers after Parse.
    SClassLayout m_layout;
};
