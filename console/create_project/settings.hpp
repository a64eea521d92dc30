#pragma once
// The connection settings and the strict reader of the settings file.
#include <string>
#include <string_view>

#include "internal/tool/expected.hpp"

namespace create_project {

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

// The settings file of the checkout at checkoutRoot, console/create_project/config beside
// the executable, decoded (a text that is not valid JSON sets nothing); a missing file is
// created empty. The error is the file's.
tool::Expected<Config> loadSettings(const std::string& checkoutRoot);

}  // namespace create_project
