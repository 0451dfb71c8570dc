// A loaded production written as JSON: every object as {"class": NAME, "id": N, fields...} with
// the fields it stores (its bases' first) under their model names; an object met again is
// {"ref": N}, N counting objects in the order they are first met. Text is converted from
// Windows-1252 to UTF-8; colors are numbers.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace model {

class Production;

// The class name of a stored class id ("Unknown" for others).
std::string storedClassName(std::int16_t classId);

nlohmann::ordered_json productionToJson(const Production& production);

// {"signature": "0xCAFEDE51", "version": 81, "production": {...}}.
nlohmann::ordered_json dumpDocument(const Production& production, std::int32_t signature,
                                    std::uint16_t version);

} // namespace model
