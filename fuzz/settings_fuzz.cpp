// The settings reader on arbitrary text. Beyond not crashing: it accepts exactly the texts an
// independent checker accepts, says where an invalid one first goes wrong, sets only valid
// UTF-8, and reads back the very values it produced once they are written as JSON again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "create_project/settings.hpp"
#include "harness.hpp"
#include "tool/hex.hpp"
#include "tool/utf8.hpp"
#include "json_oracle.hpp"

namespace {

using namespace create_project;

// A JSON string literal for UTF-8 text, every control character escaped.
std::string quote(const std::string& value) {
    std::string out = "\"";
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += tool::HexDigit(b >> 4);
            out += tool::HexDigit(b);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string asJson(const Settings& c) {
    return "{\"UserName\":" + quote(c.UserName) + ",\"Password\":" + quote(c.Password) +
           ",\"Host\":" + quote(c.Host) + ",\"DbName\":" + quote(c.DbName) +
           ",\"Charset\":" + quote(c.Charset) + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    const tool::Expected<DecodedSettings> decoded = decodeSettings(text);
    const bool accepted = decoded.has_value();
    fuzz::require(
        accepted == fuzz::JsonOracle::valid(text),
        accepted ? "accepted a text the oracle rejects" : "rejected a text the oracle accepts");
    if (!accepted) {
        fuzz::require(decoded.error().text.rfind("not valid JSON at line ", 0) == 0,
                      "the error does not say where", decoded.error().text);
        return 0;
    }
    const Settings& settings = decoded->settings;
    for (const std::string* field : {&settings.UserName, &settings.Password, &settings.Host,
                                     &settings.DbName, &settings.Charset}) {
        fuzz::require(tool::SanitizeUtf8(*field) == *field, "a field is not valid UTF-8", *field);
    }
    const tool::Expected<DecodedSettings> again = decodeSettings(asJson(settings));
    fuzz::require(again.has_value(), "its own values, written as JSON, rejected");
    fuzz::require(again->settings == settings, "its own values did not read back unchanged");
    return 0;
}
