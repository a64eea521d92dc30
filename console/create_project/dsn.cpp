#include "create_project/dsn.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "tool/hex.hpp"
#include "tool/split.hpp"

namespace create_project {

namespace {

constexpr std::string_view kDefaultPort = "3306";

struct HostPort {
    std::string_view host;
    std::string_view port;
};

// "[host]" with no port after it and no other bracket inside.
bool isBracketed(std::string_view address) {
    return address.size() >= 2 && address.front() == '[' && address.back() == ']' &&
           address.substr(1, address.size() - 2).find_first_of("[]") == std::string_view::npos;
}

// Splits "host:port" or "[host]:port" the way Go's net.SplitHostPort does: the port follows
// the last ":" and may be empty; a host holding ":" must be bracketed; stray brackets fail.
std::optional<HostPort> splitHostPort(std::string_view address) {
    const std::size_t colon = address.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;  // no port
    }
    std::string_view host;
    std::size_t noOpenFrom = 0;   // no "[" may appear from here on
    std::size_t noCloseFrom = 0;  // no "]" may appear from here on
    if (address.front() == '[') {
        const std::size_t close = address.find(']');
        if (close == std::string_view::npos || close + 1 != colon) {
            return std::nullopt;  // unclosed, or not followed by the last ":"
        }
        host = address.substr(1, close - 1);
        noOpenFrom = 1;
        noCloseFrom = close + 1;
    } else {
        host = address.substr(0, colon);
        if (host.find(':') != std::string_view::npos) {
            return std::nullopt;  // too many colons
        }
    }
    if (address.find('[', noOpenFrom) != std::string_view::npos ||
        address.find(']', noCloseFrom) != std::string_view::npos) {
        return std::nullopt;
    }
    return HostPort{host, address.substr(colon + 1)};
}

constexpr std::string_view kBadEscape =
    "the charset parameter holds a \"%\" without two hexadecimal digits after it";

// Decodes a URL query component: "+" is a blank, "%XX" a byte; any other "%" fails.
std::optional<std::string> queryUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c != '%') {
            out += c;
        } else {
            if (text.size() - i < 3) {
                return std::nullopt;
            }
            const int high = tool::HexValue(text[i + 1]);
            const int low = tool::HexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

// Reads "name=value&..." into ds; only charset is taken, the rest is ignored.
tool::Expected<void> readParameters(std::string_view params, DataSource& ds) {
    while (true) {
        const std::size_t amp = params.find('&');
        const std::string_view piece = params.substr(0, amp);
        const std::size_t eq = piece.find('=');
        if (eq != std::string_view::npos && piece.substr(0, eq) == "charset") {
            auto value = queryUnescape(piece.substr(eq + 1));
            if (!value) {
                return tool::MakeError(std::string(kBadEscape));
            }
            ds.charset = std::move(*value);
        }
        if (amp == std::string_view::npos) {
            return {};
        }
        params.remove_prefix(amp + 1);
    }
}

// A TCP port as decimal digits from 1 to 65535; port 0 would let a client library choose
// a default of its own.
std::optional<std::uint16_t> tcpPort(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || next != end || value == 0 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string formDsn(const Settings& settings) {
    std::string dsn;
    dsn.reserve(settings.UserName.size() + settings.Password.size() + settings.Host.size() +
                settings.DbName.size() + settings.Charset.size() + 24);
    dsn += settings.UserName;
    dsn += ':';
    dsn += settings.Password;
    dsn += "@tcp(";
    dsn += settings.Host;
    dsn += ")/";
    dsn += settings.DbName;
    dsn += "?charset=";
    dsn += settings.Charset;
    return dsn;
}

tool::Expected<DataSource> parseDsn(std::string_view dsn) {
    const std::size_t slash = dsn.rfind('/');
    if (slash == std::string_view::npos) {
        // Every name the command forms has one.
        return tool::MakeError("the data source name has no \"/\" before the database name");
    }
    DataSource ds;
    const std::string_view front = dsn.substr(0, slash);
    const std::size_t at = front.rfind('@');
    std::string_view server = front;
    if (at != std::string_view::npos) {
        const std::string_view account = front.substr(0, at);
        const std::size_t colon = account.find(':');
        ds.user = account.substr(0, colon);
        if (colon != std::string_view::npos) {
            ds.password = account.substr(colon + 1);
        }
        server = front.substr(at + 1);
    }

    std::string_view address;
    const std::size_t paren = server.find('(');
    ds.network = server.substr(0, paren);
    if (paren != std::string_view::npos) {
        if (server.back() != ')') {
            return tool::MakeError(
                "the address in the data source name is not closed by \")\" just before "
                "the last \"/\"");
        }
        address = server.substr(paren + 1, server.size() - paren - 2);
    }

    if (address.empty()) {
        ds.host = "127.0.0.1";
        ds.port = kDefaultPort;
    } else if (const auto split = splitHostPort(address)) {
        ds.host = split->host;
        ds.port = split->port;
    } else if (isBracketed(address)) {
        // "[::1]" names a host and no port: read literally it would become the host
        // "[::1]", which no resolver knows, so it gets the default port like any host.
        ds.host = address.substr(1, address.size() - 2);
        ds.port = kDefaultPort;
    } else {
        ds.host = address;  // written "[address]:3306" when it holds ":"
        ds.port = kDefaultPort;
    }

    const std::string_view back = dsn.substr(slash + 1);
    const std::size_t question = back.find('?');
    ds.dbName = back.substr(0, question);
    if (question != std::string_view::npos) {
        TRY(readParameters(back.substr(question + 1), ds));
    }
    return ds;
}

tool::Expected<sqldb::Endpoint> endpointOf(std::string_view dsn) {
    TRY_ASSIGN(DataSource source, parseDsn(dsn));
    if (source.network != "tcp") {
        return tool::MakeError("the network is not tcp");
    }
    const std::optional<std::uint16_t> port = tcpPort(source.port);
    if (!port) {
        return tool::MakeError("the port is not a number from 1 to 65535");
    }
    sqldb::Endpoint endpoint{std::move(source.host),   *port,
                             std::move(source.user),   std::move(source.password),
                             std::move(source.dbName), {}};
    for (const std::string_view charset : tool::SplitAtCommas(source.charset)) {
        endpoint.charsets.emplace_back(charset);
    }
    return endpoint;
}

tool::Expected<sqldb::Endpoint> endpointFor(const Settings& settings) {
    return endpointOf(formDsn(settings));
}

}  // namespace create_project
