/*
 * Turns fixture names into paths, and fixture files or plain bytes into parsed class records.
 */
#include "Fixtures.h"

#include "JavaClass.h"

#include <fstream>
#include <iterator>

std::string FixturePath(std::string_view name)
{
    return std::string(TESSARIN_FIXTURES_DIR) + "/" + std::string(name);
}

std::vector<std::uint8_t> ReadFixture(std::string_view name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    if (!in)
        return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<CJavaClass> ParseImage(std::vector<std::uint8_t> bytes)
{
    auto javaClass = std::make_unique<CJavaClass>();
    // The record is returned whatever loading and parsing made of the bytes, so tests of damaged
    // images must look at the record itself.
    javaClass->LoadBuffer(std::move(bytes));
    javaClass->Parse();
    return javaClass;
}

std::unique_ptr<CJavaClass> ParseFixture(std::string_view name)
{
    auto javaClass = std::make_unique<CJavaClass>();
    // Null stands for a failed load only; the outcome of Parse() isn't checked here.
    if (!javaClass->LoadImage(FixturePath(name)))
        return nullptr;
    javaClass->Parse();
    return javaClass;
}
