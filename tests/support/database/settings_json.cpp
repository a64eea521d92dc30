/*
 * Builds the settings text from optional members and puts it where the command in a checkout looks
 * for it. Each setter stores its value and returns the same object, so calls chain, and the text
 * is put together only when asked for. accountSettings fills a builder from a server's data, and
 * writeAccountSettings passes its text on to the file.
 */
#include "support/settings_json.hpp"

#include <utility>

namespace support {

SettingsJson& SettingsJson::user(Value value) {
    user_ = std::move(value);
    return *this;
}

SettingsJson& SettingsJson::password(Value value) {
    password_ = std::move(value);
    return *this;
}

SettingsJson& SettingsJson::host(Value value) {
    host_ = std::move(value);
    return *this;
}

SettingsJson& SettingsJson::dbName(Value value) {
    dbName_ = std::move(value);
    return *this;
}

SettingsJson& SettingsJson::charset(Value value) {
    charset_ = std::move(value);
    return *this;
}

SettingsJson& SettingsJson::names(MemberNames names) {
    names_ = names;
    return *this;
}

std::string SettingsJson::members() const {
    const bool lower = names_ == MemberNames::LowerCase;
    // The order of this table is the order of the output. It points at the members, so no value is
    // copied.
    const std::pair<const char*, const Value*> members[] = {
        {lower ? "username" : "UserName", &user_},  {lower ? "password" : "Password", &password_},
        {lower ? "host" : "Host", &host_},          {lower ? "dbname" : "DbName", &dbName_},
        {lower ? "charset" : "Charset", &charset_},
    };
    std::string text;
    for (const auto& [name, value] : members) {
        // Only an unset member is skipped; an empty string is written as a pair of quotes.
        if (*value) {
            // The comma depends on the text so far, not on the position, so a skipped first member
            // leaves no leading comma.
            text += std::string(text.empty() ? "" : ",") + "\"" + name + "\":\"" + **value + "\"";
        }
    }
    return text;
}

SettingsJson accountSettings(const MariaDb& server, const std::string& dbName,
                             const std::string& port) {
    return SettingsJson()
        .user(server.user)
        .password(server.password)
        .host("127.0.0.1:" + (port.empty() ? server.port : port))
        .dbName(dbName)
        .charset("utf8mb4");
}

std::string settingsPath(const e2e::Checkout& checkout) {
    return checkout.commandDir() + "/config";
}

void writeSettings(const e2e::Checkout& checkout, std::string_view text) {
    support::writeFile(settingsPath(checkout), text);
}

void writeAccountSettings(const e2e::Checkout& checkout, const MariaDb& server,
                          const std::string& dbName) {
    writeSettings(checkout, accountSettings(server, dbName).text());
}

}  // namespace support
