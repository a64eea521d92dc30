#pragma once
// The connection settings and the strict reader of the settings file.
#include <string>
#include <string_view>

struct Config {
    std::string UserName;
    std::string Password;
    std::string Host;
    std::string DbName;
    std::string Charset;
};

// Applies the members of a settings text to cfg. When the text is not one valid JSON text
// nothing is set and the answer is false; otherwise true (even when no member matched).
bool decodeSettings(std::string_view text, Config& cfg);
