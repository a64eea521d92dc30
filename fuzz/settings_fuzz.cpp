// The settings reader on arbitrary text. Beyond not crashing: it accepts exactly the texts an
// independent checker accepts, never sets a field from an invalid text, sets only valid UTF-8,
// and reads back the very values it produced once they are written as JSON again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/create_project/settings.hpp"
#include "harness.hpp"
#include "internal/tool/utf8.hpp"
#include "json_oracle.hpp"

namespace {

using namespace create_project;

// Values no valid text can produce from scratch by accident.
Config sentinels() {
    return Config{"\x01u", "\x01p", "\x01h",
                  "\x01"
                  "d",
                  "\x01"
                  "c"};
}

bool same(const Config& a, const Config& b) {
    return a.UserName == b.UserName && a.Password == b.Password && a.Host == b.Host &&
           a.DbName == b.DbName && a.Charset == b.Charset;
}

// A JSON string literal for UTF-8 text, every control character escaped.
std::string quote(const std::string& value) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string asJson(const Config& c) {
    return "{\"UserName\":" + quote(c.UserName) + ",\"Password\":" + quote(c.Password) +
           ",\"Host\":" + quote(c.Host) + ",\"DbName\":" + quote(c.DbName) +
           ",\"Charset\":" + quote(c.Charset) + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    Config cfg = sentinels();
    const bool accepted = decodeSettings(text, cfg);
    fuzz::require(
        accepted == fuzz::JsonOracle::valid(text),
        accepted ? "accepted a text the oracle rejects" : "rejected a text the oracle accepts");
    if (!accepted) {
        fuzz::require(same(cfg, sentinels()), "a field was set from an invalid text");
        return 0;
    }
    for (const std::string* field :
         {&cfg.UserName, &cfg.Password, &cfg.Host, &cfg.DbName, &cfg.Charset}) {
        fuzz::require(tool::SanitizeUtf8(*field) == *field, "a field is not valid UTF-8", *field);
    }
    Config again;
    fuzz::require(decodeSettings(asJson(cfg), again), "its own values, written as JSON, rejected");
    fuzz::require(same(cfg, again), "its own values did not read back unchanged");
    return 0;
}
