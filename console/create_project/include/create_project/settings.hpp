#pragma once
// The connection settings and the strict reader of the settings file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/expected.hpp"

namespace create_project {

struct Settings {
    std::string UserName;
    std::string Password;
    std::string Host;
    std::string DbName;
    std::string Charset;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// A member that names a setting but holds no string, so that it set nothing.
struct NotAString {
    std::string name;       // as the text writes it, escapes decoded
    std::string_view kind;  // "a number", "true", "false", "null", "an object", "an array"

    friend bool operator==(const NotAString&, const NotAString&) = default;
};

// How many members that hold no string a decoded text keeps by name.
inline constexpr std::size_t kNotStringsKept = 8;

// A top-level member the reader does not read whose name resembles one it reads, so that
// what the user meant to set stays empty or at its default: "User" for "UserName".
struct LookAlike {
    std::string name;         // as the text writes it, escapes decoded
    std::string_view member;  // the member it resembles: "UserName", ..., or "Host" for "Port"

    friend bool operator==(const LookAlike&, const LookAlike&) = default;
};

// How many look-alike members a decoded text keeps.
inline constexpr std::size_t kLookAlikesKept = 8;

// The member of the five that name resembles, when the reader does not read it: a common
// other name for a setting (User, Pass, Pwd, Server, Port, Database, Db, in any letter
// case), or one of the five misspelt within the edit distance of a mistyped table name.
std::optional<std::string_view> lookAlikeOf(std::string_view name);

// What a valid JSON text gave: the settings its members set, and why others set nothing.
struct DecodedSettings {
    Settings settings;
    // The kind of the top-level value when it is no object (so nothing is set), else empty.
    std::string_view notAnObject;
    // In the order of the text, the first kNotStringsKept of them; notStringCount counts
    // them all (a hostile text may hold millions).
    std::vector<NotAString> notStrings;
    std::size_t notStringCount = 0;
    // In the order of the text, the first kLookAlikesKept of them.
    std::vector<LookAlike> lookAlikes;

    // Why some or all of the members set nothing, for the user; empty when none did.
    std::string problem() const;

    friend bool operator==(const DecodedSettings&, const DecodedSettings&) = default;
};

// The settings a text sets: the last string value of each top-level member whose name
// selects a field. A text that is not one valid JSON text sets nothing; its error is
// tool::ReadJson's, which says where the first fault is and what stands there.
tool::Expected<DecodedSettings> decodeSettings(std::string_view text);

// What the settings file gave, and, when it gave not all that it might, why.
struct LoadedSettings {
    Settings settings;
    // "settings <path>: <why>" when the file was missing, was not valid JSON or held members
    // that set nothing; empty otherwise. Not a failure by itself: the settings are used.
    std::string problem;
    // A line for each member that resembles one the reader reads (DecodedSettings'
    // lookAlikes), naming the file: notes of a run that works, causes beside a failure.
    std::vector<std::string> lookAlikes;
};

// The settings file of the checkout whose top directory is checkoutRoot, decoded (a
// text that is not valid JSON sets nothing); a missing file is created empty. The error is
// the file's, when it cannot be created or read.
tool::Expected<LoadedSettings> loadSettings(const std::string& checkoutRoot);

}  // namespace create_project
