#pragma once
// The command's database client, on MariaDB Connector/C.
#include <memory>
#include <optional>

#include "console/create_project/db.hpp"
#include "console/create_project/dsn.hpp"

namespace create_project {

// Plain TCP, the authentication methods that never send the password in clear, SET NAMES
// with the first accepted character set of the source's list; one connection per handle,
// made at its first prepare.
class MysqlClient final : public sqldb::Client {
  public:
    tool::Expected<std::unique_ptr<sqldb::Handle>> Open(
        const std::optional<DataSource>& source) override;
};

}  // namespace create_project
