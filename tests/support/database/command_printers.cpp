/*
 * Writes the compared values as one-line text for failure messages. Larger types reuse the
 * printers of their parts: a catalogue prints its tables, a table its columns, and decoded
 * settings the settings inside them. Each overload sits in the namespace of its type, where
 * argument-dependent lookup finds it, and text fields go through quoted, so an empty string shows
 * as a pair of quotes.
 */
#include "support/command_printers.hpp"

#include <utility>

namespace {

using support::quoted;

}  // namespace

namespace model {

// A column id of type int without a comment prints as {name "id", type "int", comment ""}.
void PrintTo(const Column& column, std::ostream* out) {
    *out << "{name ";
    quoted(column.name, out);
    *out << ", type ";
    quoted(column.dataType, out);
    *out << ", comment ";
    quoted(column.comment, out);
    *out << "}";
}

void PrintTo(const Table& table, std::ostream* out) {
    *out << "table ";
    quoted(table.name, out);
    *out << " [";
    // The separator precedes each column but the first, so a table without columns ends in [].
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        *out << (i == 0 ? "" : ", ");
        PrintTo(table.columns[i], out);
    }
    *out << "]";
}

void PrintTo(const Catalogue& catalogue, std::ostream* out) {
    *out << "catalogue of " << catalogue.size() << " {";
    // Tables are separated by semicolons, since commas already separate the columns inside them.
    // The leading count shows at once when two catalogues differ in size.
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        *out << (i == 0 ? "" : "; ");
        PrintTo(catalogue.unpacked(i), out);
    }
    *out << "}";
}

}  // namespace model

namespace create_project {

void PrintTo(const DataSource& source, std::ostream* out) {
    // The table holds pointers, so no string is copied; they stay valid because source outlives
    // the call.
    const std::pair<const char*, const std::string*> fields[] = {
        {"user", &source.user},       {"password", &source.password}, {"network", &source.network},
        {"host", &source.host},       {"port", &source.port},         {"db", &source.dbName},
        {"charset", &source.charset},
    };
    *out << "{";
    // The first field is recognised by its address, not its text, so another field equal to the
    // user still gets its comma. Whatever field stands first in the table must be the one compared
    // here.
    for (const auto& [name, value] : fields) {
        *out << (value == &source.user ? "" : ", ") << name << " ";
        quoted(*value, out);
    }
    *out << "}";
}

void PrintTo(const Settings& settings, std::ostream* out) {
    const std::pair<const char*, const std::string*> fields[] = {
        {"UserName", &settings.UserName}, {"Password", &settings.Password},
        {"Host", &settings.Host},         {"DbName", &settings.DbName},
        {"Charset", &settings.Charset},
    };
    *out << "{";
    // The same address test as for DataSource, with UserName as the first field.
    for (const auto& [name, value] : fields) {
        *out << (value == &settings.UserName ? "" : ", ") << name << " ";
        quoted(*value, out);
    }
    *out << "}";
}

void PrintTo(const DecodedSettings& decoded, std::ostream* out) {
    PrintTo(decoded.settings, out);
    // Written only when set, so settings decoded without complaint print just like plain Settings.
    if (!decoded.notAnObject.empty()) {
        *out << ", top-level value " << decoded.notAnObject;
    }
    for (const NotAString& member : decoded.notStrings) {
        *out << ", member ";
        quoted(member.name, out);
        *out << " is " << member.kind;
    }
    // The list can be shorter than the count: with 3 members listed and a count of 5, the text
    // ends in ", 5 such members in all". When both agree, nothing is added.
    if (decoded.notStringCount != decoded.notStrings.size()) {
        *out << ", " << decoded.notStringCount << " such members in all";
    }
}

}  // namespace create_project

namespace sqldb {

void PrintTo(const Endpoint& endpoint, std::ostream* out) {
    *out << "{host ";
    quoted(endpoint.host, out);
    *out << ", port " << endpoint.port << ", user ";
    quoted(endpoint.user, out);
    *out << ", password ";
    quoted(endpoint.password, out);
    *out << ", database ";
    quoted(endpoint.database, out);
    *out << ", charsets [";
    // Charsets print in their stored order, so two endpoints that differ only in that order look
    // different.
    for (std::size_t i = 0; i < endpoint.charsets.size(); ++i) {
        *out << (i == 0 ? "" : ", ");
        quoted(endpoint.charsets[i], out);
    }
    *out << "]}";
}

}  // namespace sqldb
