#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CJavaClass;

// The committed class-file fixtures (tests/fixtures), found through the
// TESSARIN_FIXTURES_DIR definition this library passes on to whoever links it.

// The fixture's full path, e.g. FixturePath("Simple.class").
std::string FixturePath(std::string_view name);

// The fixture's bytes; empty when it cannot be read (check before use: no
// fixture is empty).
std::vector<std::uint8_t> ReadFixture(std::string_view name);

// A record loaded from the bytes and parsed, diagnostics going wherever the
// current sink sends them.
std::unique_ptr<CJavaClass> ParseImage(std::vector<std::uint8_t> bytes);

// A record loaded from the fixture file with LoadImage and parsed; null when
// the file cannot be loaded.
std::unique_ptr<CJavaClass> ParseFixture(std::string_view name);
