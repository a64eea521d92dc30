#pragma once
// What the client tests share: settings that point at a fake server, the client opened
// the way readCatalogue() opens it, and a reader for one table's rows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sqldb/db.hpp"
#include "create_project/dsn.hpp"
#include "sqldb/mysql_client.hpp"
#include "create_project/settings.hpp"
#include "fake_mysql/server.hpp"
#include "support/case_name.hpp"
#include "support/checkout.hpp"
#include "support/mysql_handle.hpp"
#include "support/settings_json.hpp"

namespace fake_mysql {

using create_project::Settings;

// A column query with one parameter, as the catalogue sends it.
inline constexpr std::string_view kColumnQuery =
    " SELECT column_name, data_type, column_comment FROM information_schema.COLUMNS WHERE "
    "TABLE_NAME = ? ";

// Settings naming the script's account on the server, no default database, charset utf8.
inline Settings SettingsFor(const Server& server, const Script& script) {
    Settings cfg;
    cfg.UserName = script.user;
    cfg.Password = script.password;
    cfg.Host = server.Address();
    cfg.Charset = "utf8";
    return cfg;
}

// The same settings as the checkout's settings file, for the command and the catalogue step.
inline void WriteSettingsFor(const e2e::Checkout& checkout, const Server& server,
                             const Script& script) {
    support::writeSettings(checkout, support::SettingsJson()
                                         .user(script.user)
                                         .password(script.password)
                                         .host(server.Address())
                                         .charset("utf8")
                                         .text());
}

// The MySQL client with the data source the settings name; connects on first Prepare.
inline std::unique_ptr<sqldb::Handle> OpenClient(
    const Settings& cfg, sqldb::ServerWaits waits = sqldb::kServerWaits) {
    return support::openMysqlHandle(create_project::endpointFor(cfg), waits);
}

// One conversation with a fake server playing script: the server started, the client
// opened with SettingsFor's settings (changed by adjust first, when given), talk run on the
// handle (with the server, for a test that waits on it midway), the handle closed, and
// what the server recorded once the conversation is over. No handle, or a conversation
// that does not end within the script's time, fails the test.
inline Record Converse(const Script& script,
                       const std::function<void(sqldb::Handle&, Server&)>& talk,
                       const std::function<void(Settings&)>& adjust = {}) {
    Server server(script);
    Settings cfg = SettingsFor(server, script);
    if (adjust) {
        adjust(cfg);
    }
    std::unique_ptr<sqldb::Handle> handle = OpenClient(cfg);
    if (handle == nullptr) {
        ADD_FAILURE() << "the client gave no handle";
        return server.Snapshot();
    }
    talk(*handle, server);
    handle->Close();
    EXPECT_TRUE(server.WaitEnded()) << "the conversation did not end";
    return server.Snapshot();
}

struct TableRead {
    bool prepared = false;
    bool executed = false;
    bool readFailed = false;  // the rows ended with a read error, not at their end
    std::vector<sqldb::Row> rows;
};

// Prepare, execute with the table name, every row, close: the per-table conversation.
inline TableRead ReadTable(sqldb::Handle& handle, std::string_view table) {
    TableRead out;
    tool::Expected<std::unique_ptr<sqldb::Statement>> prepared = handle.Prepare(kColumnQuery);
    if (!prepared) {
        return out;
    }
    out.prepared = true;
    sqldb::Statement& statement = **prepared;
    tool::Expected<std::unique_ptr<sqldb::Rows>> executed = statement.Execute({std::string(table)});
    std::unique_ptr<sqldb::Rows> rows = executed ? std::move(*executed) : nullptr;
    if (rows) {
        out.executed = true;
        while (rows->Next()) {
            out.rows.push_back(rows->Current());
        }
        out.readFailed = rows->Failure().has_value();
    }
    // The order readCatalogue() uses: the statement first, then the (already closed) result set.
    statement.Close();
    if (rows) {
        rows->Close();
    }
    return out;
}

using support::CaseName;

inline bool Contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

}  // namespace fake_mysql
