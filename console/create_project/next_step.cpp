/*
 * Turns a failure of the database step into advice on which setting to mend, or into an empty
 * string when there is none to give. nextStep decides in a fixed order: first whether an endpoint
 * could be formed at all, then the failure's number, and for a failure without a number the
 * endpoint's user and the wording of the cause. The helpers only build text from the settings and
 * the endpoint, and nothing is kept between calls. In run.cpp withNextStep joins the result to the
 * cause, and an empty one leaves the cause standing alone.
 */
#include "create_project/next_step.hpp"

#include <algorithm>
#include <cstdint>

namespace create_project {
namespace {

// The client library's and the server's numbers of the failures a setting can mend.
constexpr unsigned kAccessDeniedToDatabase = 1044;  // ER_DBACCESS_DENIED_ERROR
constexpr unsigned kAccessDenied = 1045;            // ER_ACCESS_DENIED_ERROR
constexpr unsigned kUnknownDatabase = 1049;         // ER_BAD_DB_ERROR
constexpr unsigned kUnknownCharset = 1115;          // ER_UNKNOWN_CHARACTER_SET
constexpr unsigned kHostNotAllowed = 1130;          // ER_HOST_NOT_PRIVILEGED
constexpr unsigned kWrongValue = 1231;              // ER_WRONG_VALUE_FOR_VAR: SET NAMES ucs2
constexpr unsigned kCannotConnect = 2002;           // CR_CONNECTION_ERROR
constexpr unsigned kCannotConnectToHost = 2003;     // CR_CONN_HOST_ERROR
constexpr unsigned kUnknownHost = 2005;             // CR_UNKNOWN_HOST
constexpr unsigned kServerGone = 2006;              // CR_SERVER_GONE_ERROR
constexpr unsigned kServerLost = 2013;              // CR_SERVER_LOST

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// "check "Host" in <path>".
std::string check(std::string_view members, std::string_view path) {
    return "check " + std::string(members) + " in " + std::string(path);
}

// A Host that the data source name could not take as host and port, or a name rejected
// as a whole: the member and its value as the file gives them.
std::string forEndpoint(const Settings& settings, std::string_view path) {
    // Host is blamed first: DbName and Charset are named only when Host holds none of "/", "(" and
    // ")". With Host "db:3306" and DbName "a/b" the advice names those two, while Host "tcp(db)"
    // is reported itself whatever the others hold.
    if (settings.Host.find_first_of("/()") == std::string::npos &&
        (settings.DbName.find('/') != std::string::npos ||
         settings.Charset.find_first_of("/%") != std::string::npos)) {
        return check("\"DbName\" and \"Charset\"", path) +
               ": neither may hold a \"/\", and a \"%\" in Charset must begin a %XX escape";
    }
    std::string step = quoted("Host") + " in " + std::string(path) + " is " +
                       quoted(settings.Host) + ", which is no host:port";
    // The test for an empty Host must stay in front, as front() and back() are undefined on an
    // empty string. Only a space counts as a blank here, not a tab.
    if (!settings.Host.empty() && (settings.Host.front() == ' ' || settings.Host.back() == ' ')) {
        step += " (it has a blank at one end)";
    }
    return step + ": write the host alone or host:port, as \"127.0.0.1:3306\"";
}

// Whether the list names any character set at all.
bool namesACharset(const std::vector<std::string>& charsets) {
    // Empty entries do not count: {"", ""} and an empty list give false, {"", "utf8mb4"} gives
    // true.
    return std::any_of(charsets.begin(), charsets.end(),
                       [](const std::string& entry) { return !entry.empty(); });
}

std::string forCharsets(const Settings& settings, const sqldb::Endpoint& endpoint,
                        std::string_view path) {
    // Tested before the list of character sets, as a "?" in DbName can itself be why that list
    // names none; advice to set Charset would then miss the cause.
    if (const std::size_t question = settings.DbName.find('?'); question != std::string::npos) {
        return "the \"?\" in \"DbName\" (" + quoted(settings.DbName) + ") in " + std::string(path) +
               " begins the connection's parameters and took the character set's: "
               "write the database name alone";
    }
    if (!namesACharset(endpoint.charsets)) {
        return "set \"Charset\" in " + std::string(path) + ", as \"utf8mb4\"";
    }
    return check("\"Charset\"", path);
}

}  // namespace

std::string nextStep(const tool::Error& failure, const Settings& settings, std::string_view path,
                     const tool::Expected<sqldb::Endpoint>& endpoint) {
    // Must come first: everything below dereferences endpoint, which holds a value only past this
    // return.
    if (!endpoint) {
        return forEndpoint(settings, path);
    }
    const std::string address =
        endpoint->host + ":" + std::to_string(static_cast<unsigned>(endpoint->port));
    switch (failure.number) {
        case kAccessDenied:
            return "the server refused the login: " + check("\"UserName\" and \"Password\"", path);
        case kHostNotAllowed:
            return "the server lets no account of that name in from this host: " +
                   check("\"UserName\" and \"Host\"", path);
        case kAccessDeniedToDatabase:
            return "the account may not use a database " + quoted(endpoint->database) +
                   " (or there is none of that name): " + check("\"DbName\"", path) +
                   ", or grant the account access to it";
        case kUnknownDatabase:
            return "the server has no database " + quoted(endpoint->database) + ": " +
                   check("\"DbName\"", path);
        case kUnknownCharset:
        case kWrongValue:
            return "the server knows none of the character sets of " + quoted(settings.Charset) +
                   ": " + check("\"Charset\"", path) + ", as \"utf8mb4\"";
        case kCannotConnect:
        case kCannotConnectToHost:
            return "is a MySQL server listening on " + address + "? " + check("\"Host\"", path) +
                   " (host:port; 3306 when no port is given)";
        case kUnknownHost:
            return "no host of that name is known: " + check("\"Host\"", path);
        case kServerGone:
        case kServerLost:
            return "does " + address + " answer as a MySQL server? " + check("\"Host\"", path);
        default:
            break;
    }
    // A number the switch does not know ends here without advice. Otherwise such a failure could
    // fall through to the tests below and be blamed on the user name or the character set.
    if (failure.number != 0) {
        return {};
    }
    // The client's own refusals, before or after the login, which carry no number.
    if (endpoint->user.empty()) {
        return "set \"UserName\" in " + std::string(path);
    }
    // The cause is recognised by its wording, case included, so rephrasing that message without
    // "character set" would silently lose this advice.
    if (failure.cause.find("character set") != std::string::npos) {
        return forCharsets(settings, *endpoint, path);
    }
    return {};
}

}  // namespace create_project
