// The data source name reader, on arbitrary text and on names formed from arbitrary settings.
// Beyond not crashing: whenever the settings keep clear of the characters that the reading
// rules give a meaning to, every setting comes back exactly as it went in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "create_project/dsn.hpp"
#include "harness.hpp"

namespace {

using namespace create_project;

bool holdsAny(std::string_view text, std::string_view chars) {
    return text.find_first_of(chars) != std::string_view::npos;
}

// The address as the client reads it again from host and port, in the forms it accepts.
bool addressMatches(const DataSource& ds, const std::string& host) {
    if (host.empty()) {
        return ds.host == "127.0.0.1" && ds.port == "3306";
    }
    if (ds.port == "3306" && (ds.host == host || "[" + ds.host + "]" == host)) {
        return true;  // no host:port form, so the default port was added
    }
    return host == ds.host + ":" + ds.port || host == "[" + ds.host + "]:" + ds.port;
}

void checkFormed(const Settings& cfg) {
    const std::string dsn = formDsn(cfg);
    fuzz::require(dsn.size() == cfg.UserName.size() + cfg.Password.size() + cfg.Host.size() +
                                    cfg.DbName.size() + cfg.Charset.size() + 17,
                  "the formed name is not the nine pieces", dsn);
    const auto ds = parseDsn(dsn);
    if (holdsAny(cfg.UserName, ":") || holdsAny(cfg.Host, "@/") || holdsAny(cfg.DbName, "/?") ||
        holdsAny(cfg.Charset, "/&%+")) {
        return;  // these characters change how the name divides, as intended
    }
    fuzz::require(ds.has_value(), "a plain name was rejected", dsn);
    fuzz::require(ds->user == cfg.UserName, "user changed", dsn);
    fuzz::require(ds->password == cfg.Password, "password changed", dsn);
    fuzz::require(ds->network == "tcp", "network changed", dsn);
    fuzz::require(addressMatches(*ds, cfg.Host), "address changed", dsn);
    fuzz::require(ds->dbName == cfg.DbName, "database changed", dsn);
    fuzz::require(ds->charset == cfg.Charset, "charset changed", dsn);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    if (const auto ds = parseDsn(text)) {
        fuzz::require(text.find('/') != std::string_view::npos, "accepted a name without /");
        fuzz::require(!ds->host.empty() || text.find('(') != std::string_view::npos,
                      "empty host without an address", text);
    }
    auto pieces = fuzz::splitPieces(data, size, fuzz::Quoting::Escape);
    pieces.resize(5);
    checkFormed(Settings{pieces[0], pieces[1], pieces[2], pieces[3], pieces[4]});
    return 0;
}
