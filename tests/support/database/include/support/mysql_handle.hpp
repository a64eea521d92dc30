#pragma once
// A handle of the command's MySQL client, for the tests that talk to a server through the
// client itself (a fake one, or the fixture's MariaDB).
#include <gtest/gtest.h>

#include <memory>

#include "sqldb/db.hpp"
#include "sqldb/mysql_client.hpp"
#include "tool/expected.hpp"

namespace support {

// The client's handle for the endpoint, not yet connected, with the waits the command
// uses unless a test shortens them; nullptr when the endpoint could not be formed (which
// fails the test) or the client gives no handle.
inline std::unique_ptr<sqldb::Handle> openMysqlHandle(
    const tool::Expected<sqldb::Endpoint>& endpoint,
    sqldb::ServerWaits waits = sqldb::kServerWaits) {
    if (!endpoint) {
        ADD_FAILURE() << "no endpoint: " << endpoint.error().text;
        return nullptr;
    }
    sqldb::MysqlClient client(waits);
    tool::Expected<std::unique_ptr<sqldb::Handle>> opened = client.Open(*endpoint);
    return opened ? std::move(*opened) : nullptr;
}

}  // namespace support
