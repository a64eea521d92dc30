#pragma once
// The text of a settings file, built member by member.
//
//   support::SettingsJson().user("app").host("db:3307").charset("utf8mb4").text()
//   == R"({"UserName":"app","Host":"db:3307","Charset":"utf8mb4"})"
//
// Members come in the order UserName, Password, Host, DbName, Charset; one never set (or
// set to nullopt) is left out. Values go between the quotes exactly as given, not escaped,
// so a test writes an escape ("\\u0000") or a hostile text where it needs one; members()
// gives the text without its braces, to build a larger or broken text around it.
#include <optional>
#include <string>
#include <string_view>

#include "support/checkout.hpp"
#include "support/mariadb_fixture.hpp"

namespace support {

// The spelling of the member names; the reader matches them in any letter case.
enum class MemberNames { AsDocumented, LowerCase };

class SettingsJson {
  public:
    using Value = std::optional<std::string>;

    SettingsJson& user(Value value);
    SettingsJson& password(Value value);
    SettingsJson& host(Value value);
    SettingsJson& dbName(Value value);
    SettingsJson& charset(Value value);
    SettingsJson& names(MemberNames names);

    std::string members() const;
    std::string text() const { return "{" + members() + "}"; }

  private:
    Value user_, password_, host_, dbName_, charset_;
    MemberNames names_ = MemberNames::AsDocumented;
};

// The server's test account at 127.0.0.1:port (the server's own port when empty), with
// this database and the character set utf8mb4.
SettingsJson accountSettings(const MariaDb& server, const std::string& dbName,
                             const std::string& port = "");

// Where the command reads its settings in the checkout: beside the executable.
std::string settingsPath(const e2e::Checkout& checkout);

// Replaces the settings file of the checkout with exactly text.
void writeSettings(const e2e::Checkout& checkout, std::string_view text);

// The settings of the server's test account with this database, written to the checkout.
void writeAccountSettings(const e2e::Checkout& checkout, const MariaDb& server,
                          const std::string& dbName);

}  // namespace support
