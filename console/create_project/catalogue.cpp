#include "console/create_project/catalogue.hpp"

#include <memory>
#include <optional>

#include "console/create_project/db.hpp"
#include "console/create_project/dsn.hpp"
#include "console/create_project/settings.hpp"
#include "internal/tool/Gfile.hpp"
#include "internal/tool/Report.hpp"

namespace {

// Without a database in the settings, every database the account sees is read. The order
// is asked for because the information schema promises none.
constexpr std::string_view columnQueryAnyDatabase =
    " SELECT column_name, data_type, column_comment FROM information_schema.COLUMNS"
    " WHERE TABLE_NAME = ? ORDER BY TABLE_SCHEMA, ORDINAL_POSITION ";
// With a database in the settings, only its table: a name also present elsewhere (the
// server's own mysql.user, say) must not add its columns.
constexpr std::string_view columnQueryOneDatabase =
    " SELECT column_name, data_type, column_comment FROM information_schema.COLUMNS"
    " WHERE TABLE_NAME = ? AND TABLE_SCHEMA = ? ORDER BY TABLE_SCHEMA, ORDINAL_POSITION ";

constexpr std::string_view openFailed = "数据库连接失败！\n";
constexpr std::string_view prepareFailed = "表信息获取失败！\n";
constexpr std::string_view executeFailed = "连接失败！\n";

// A NULL, or a column the row lacks, leaves only that field empty.
std::string field(const sqldb::Row& row, std::size_t column) {
    if (column < row.size() && row[column]) {
        return *row[column];
    }
    return {};
}

// Reports the failure and ends the conversation; the lists read so far are dropped.
Catalogue failed(sqldb::Handle& db, std::string_view line) {
    tool::Fail(line);
    db.Close();
    return {};
}

}  // namespace

std::vector<std::string> splitTableList(std::string_view table) {
    std::vector<std::string> names;
    for (;;) {
        const std::size_t comma = table.find(',');
        names.emplace_back(table.substr(0, comma));
        if (comma == std::string_view::npos) {
            return names;
        }
        table.remove_prefix(comma + 1);
    }
}

Catalogue link(const std::string& table) {
    Config dbParam;
    const std::string settings =
        tool::ReadFile(tool::GetRootPath() + "/console/create_project/config");
    decodeSettings(settings, dbParam);  // an invalid text leaves the fields empty
    const std::string dsn = formDsn(dbParam);

    const std::unique_ptr<sqldb::Handle> db = sqldb::Open("mysql", dsn);
    if (!db) {
        tool::Fail(openFailed);
        return {};
    }
    const bool oneDatabase = !dbParam.DbName.empty();
    Catalogue catalogue;
    bool rowsLost = false;
    for (const std::string& name : splitTableList(table)) {
        const std::unique_ptr<sqldb::Statement> statement =
            db->Prepare(oneDatabase ? columnQueryOneDatabase : columnQueryAnyDatabase);
        if (!statement) {
            return failed(*db, prepareFailed);
        }
        std::vector<std::string> arguments{name};
        if (oneDatabase) {
            arguments.push_back(dbParam.DbName);
        }
        const std::unique_ptr<sqldb::Rows> rows = statement->Execute(arguments);
        if (!rows) {
            return failed(*db, executeFailed);
        }
        std::vector<col> columns;
        while (rows->Next()) {  // a read error ends the rows like their end does
            const sqldb::Row& row = rows->Current();
            columns.push_back(col{field(row, 0), field(row, 1), field(row, 2)});
        }
        rowsLost = rowsLost || rows->Failed();
        statement->Close();
        rows->Close();
        catalogue.push_back(std::move(columns));
    }
    // Rows cut short by a read error would become a model that silently lacks columns and
    // replaces a complete one; when no later step noticed the loss, report it here.
    if (rowsLost) {
        return failed(*db, executeFailed);
    }
    db->Close();
    return catalogue;
}
