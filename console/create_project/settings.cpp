#include "create_project/settings.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "create_project/checkout.hpp"
#include "create_project/nearest_names.hpp"
#include "tool/json_reader.hpp"
#include "tool/read_file.hpp"
#include "tool/unicode_case.hpp"
#include "tool/utf8.hpp"
#include "tool/write_file.hpp"

namespace create_project {

// The settings a JSON text sets: the string values of the top-level members whose names
// select a field, the last one for each field; and what set nothing, for the user. What the
// reader told is handed back only when the whole text was valid, so an invalid text never
// sets a field.

namespace {

constexpr std::size_t kFieldCount = 5;

// The field names, already case-folded (they are ASCII, so folding is lower-casing).
constexpr std::array<std::u32string_view, kFieldCount> kFoldedNames = {
    U"username", U"password", U"host", U"dbname", U"charset"};

std::string Settings::*const kFields[kFieldCount] = {&Settings::UserName, &Settings::Password,
                                                     &Settings::Host, &Settings::DbName,
                                                     &Settings::Charset};

// The name by Unicode simple case folding, code point by code point; name is valid UTF-8.
std::u32string foldedName(std::string_view name) {
    std::u32string folded;
    for (std::size_t pos = 0; pos < name.size();) {
        folded.push_back(tool::SimpleFold(tool::DecodeUtf8(name, pos)));
    }
    return folded;
}

std::string utf8Of(const std::u32string& points) {
    std::string text;
    for (const char32_t point : points) {
        tool::AppendUtf8(text, point);
    }
    return text;
}

std::optional<std::size_t> fieldOfFolded(std::u32string_view folded) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (folded == kFoldedNames[i]) {
            return i;
        }
    }
    return std::nullopt;
}

// lookAlikeOf for a name already case-folded.
std::optional<std::string_view> lookAlikeOfFolded(std::u32string_view folded) {
    if (fieldOfFolded(folded)) {
        return std::nullopt;
    }
    // Other names the same settings go by in other tools' files, then the five and these
    // misspelt ("Datbase"), all compared case-folded.
    static constexpr struct {
        std::u32string_view name;
        std::string_view member;
    } kOtherNames[] = {{U"user", "UserName"}, {U"pass", "Password"}, {U"pwd", "Password"},
                       {U"server", "Host"},   {U"port", "Host"},     {U"database", "DbName"},
                       {U"db", "DbName"}};
    for (const auto& other : kOtherNames) {
        if (folded == other.name) {
            return other.member;
        }
    }
    static constexpr std::string_view kMembers[kFieldCount] = {"UserName", "Password", "Host",
                                                               "DbName", "Charset"};
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (isNear(folded, kFoldedNames[i])) {
            return kMembers[i];
        }
    }
    for (const auto& other : kOtherNames) {
        if (isNear(folded, other.name)) {
            return other.member;
        }
    }
    return std::nullopt;
}

// Which members set which field, and what the members that set nothing held. (clang-tidy 14
// asks a final class with a protected base destructor for a virtual one all the same.)
class SettingsMapping final : public tool::TopLevelListener {  // NOLINT(*-virtual-class-destructor)
  public:
    void notAnObject(std::string_view kind) override { decoded_.notAnObject = kind; }

    bool wantsMember(std::string_view name) override {
        const std::u32string folded = foldedName(name);
        field_ = fieldOfFolded(folded);
        if (field_) {
            memberName_ = name;
        } else if (decoded_.lookAlikes.size() < kLookAlikesKept) {
            if (const std::optional<std::string_view> member = lookAlikeOfFolded(folded)) {
                decoded_.lookAlikes.push_back({std::string(name), *member});
            }
        }
        return field_.has_value();
    }

    // Each string replaces the one before: the last in the text counts.
    void stringValue(std::string value) override {
        decoded_.settings.*kFields[*field_] = std::move(value);
    }

    // Sets nothing; the first few are kept by name, all of them counted.
    void otherValue(std::string_view kind) override {
        if (decoded_.notStringCount++ < kNotStringsKept) {
            decoded_.notStrings.push_back({memberName_, kind});
        }
    }

    DecodedSettings decoded() && { return std::move(decoded_); }

  private:
    std::optional<std::size_t> field_;  // the field the current member selects
    std::string memberName_;            // the name of the current member, when it selects one
    DecodedSettings decoded_;
};

}  // namespace

std::optional<std::string_view> lookAlikeOf(std::string_view name) {
    return lookAlikeOfFolded(foldedName(name));
}

std::string DecodedSettings::problem() const {
    if (!notAnObject.empty()) {
        return "the text is " + std::string(notAnObject) + ", not an object, so it sets nothing";
    }
    std::string why;
    for (const NotAString& member : notStrings) {
        why += why.empty() ? "" : "; ";
        why += "the member \"" + member.name + "\" is " + std::string(member.kind) +
               ", not a string, so it sets nothing";
    }
    if (notStringCount > notStrings.size()) {
        why += "; and " + std::to_string(notStringCount - notStrings.size()) +
               " more members that name a setting but hold no string";
    }
    return why;
}

tool::Expected<DecodedSettings> decodeSettings(std::string_view text) {
    SettingsMapping mapping;
    TRY(tool::ReadJson(text, mapping));
    return std::move(mapping).decoded();
}

namespace {

// The settings file's problem as the user is told it: "settings <path>: <why>".
std::string problemOf(const std::string& path, std::string_view why) {
    return "settings " + path + ": " + std::string(why);
}

// "settings <path>: the member "User" is not read; the user name is read from "UserName"".
std::string lookAlikeLine(const std::string& path, const LookAlike& alike) {
    std::string why = "the member \"" + alike.name + "\" is not read; ";
    if (utf8Of(foldedName(alike.name)) == "port") {
        why += "the port belongs in \"Host\", as \"127.0.0.1:3306\"";
    } else {
        why += "did you mean \"" + std::string(alike.member) + "\"?";
    }
    return problemOf(path, why);
}

}  // namespace

tool::Expected<LoadedSettings> loadSettings(const std::string& checkoutRoot) {
    const std::string path = settingsFile(checkoutRoot);
    TRY_ASSIGN(const tool::EmptyFileCreation creation, tool::CreateEmptyFileIfMissing(path));
    // Read as a missing file is, so that the run goes on with the same lines and status; the
    // cause tells where the link points.
    if (creation.danglingLinkTarget) {
        return LoadedSettings{
            {},
            problemOf(path, "the file is a symbolic link to \"" + *creation.danglingLinkTarget +
                                "\", which leads nowhere; nothing was created, so every "
                                "setting is empty"),
            {}};
    }
    if (creation.created) {
        return LoadedSettings{
            {},
            problemOf(path,
                      "the file was missing and is now created empty, so every setting is empty"),
            {}};
    }
    TRY_ASSIGN(const std::string text, tool::ReadFile(path));
    if (text.empty()) {
        return LoadedSettings{
            {},
            problemOf(path,
                      "the file is empty, which is not valid JSON, so every setting is empty"),
            {}};
    }
    const tool::Expected<DecodedSettings> decoded = decodeSettings(text);
    if (!decoded) {
        // An invalid text leaves every setting empty.
        return LoadedSettings{{}, problemOf(path, decoded.error().text), {}};
    }
    const std::string why = decoded->problem();
    LoadedSettings loaded{decoded->settings, why.empty() ? "" : problemOf(path, why), {}};
    for (const LookAlike& alike : decoded->lookAlikes) {
        loaded.lookAlikes.push_back(lookAlikeLine(path, alike));
    }
    return loaded;
}

}  // namespace create_project
