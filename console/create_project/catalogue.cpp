#include "console/create_project/catalogue.hpp"

#include <memory>
#include <optional>

#include "console/create_project/db.hpp"
#include "console/create_project/dsn.hpp"
#include "console/create_project/settings.hpp"
#include "internal/tool/Gfile.hpp"
#include "internal/tool/Report.hpp"
#include "internal/tool/Split.hpp"

namespace {

constexpr std::string_view openFailed = "数据库连接失败！\n";
constexpr std::string_view prepareFailed = "表信息获取失败！\n";
constexpr std::string_view executeFailed = "连接失败！\n";

// A NULL, or a column the row lacks, leaves only that field empty.
std::string_view field(const sqldb::Row& row, std::size_t column) {
    if (column < row.size() && row[column]) {
        return *row[column];
    }
    return {};
}

void appendField(std::string& packed, std::string_view text) {
    std::size_t length = text.size();
    do {
        const unsigned char low = length & 0x7F;
        length >>= 7;
        packed += static_cast<char>(length != 0 ? (low | 0x80) : low);
    } while (length != 0);
    packed += text;
}

std::string_view readField(std::string_view packed, std::size_t& pos) {
    std::size_t length = 0;
    for (unsigned shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(packed[pos++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    const std::string_view text = packed.substr(pos, length);
    pos += length;
    return text;
}

// Reports the failure and ends the conversation; the lists read so far are dropped.
Catalogue failed(sqldb::Handle& db, std::string_view line) {
    tool::Fail(line);
    db.Close();
    return {};
}

}  // namespace

Catalogue::Catalogue(std::initializer_list<std::vector<col>> tables) {
    for (const std::vector<col>& columns : tables) {
        push_back(columns);
    }
}

void Catalogue::push_back(const std::vector<col>& columns) {
    addTable();
    for (const col& c : columns) {
        addColumn(c.colName, c.dataType, c.colComment);
    }
}

void Catalogue::addTable() {
    if (!tables_.empty()) {
        tables_.back().shrink_to_fit();  // the finished list keeps no spare room
    }
    tables_.emplace_back();
}

void Catalogue::addColumn(std::string_view colName, std::string_view dataType,
                          std::string_view colComment) {
    std::string& packed = tables_.back();
    appendField(packed, colName);
    appendField(packed, dataType);
    appendField(packed, colComment);
}

std::vector<col> Catalogue::operator[](std::size_t i) const {
    std::vector<col> columns;
    unpack(i, columns);
    return columns;
}

void Catalogue::unpack(std::size_t i, std::vector<col>& columns) const {
    const std::string_view packed = tables_[i];
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < packed.size(); ++n) {
        if (n == columns.size()) {
            columns.emplace_back();
        }
        col& c = columns[n];
        c.colName.assign(readField(packed, pos));
        c.dataType.assign(readField(packed, pos));
        c.colComment.assign(readField(packed, pos));
    }
    columns.resize(n);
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
    for (const std::string_view name : tool::SplitAtCommas(table)) {
        const std::unique_ptr<sqldb::Statement> statement =
            db->Prepare(oneDatabase ? kColumnQueryOneDatabase : kColumnQueryAnyDatabase);
        if (!statement) {
            return failed(*db, prepareFailed);
        }
        const std::unique_ptr<sqldb::Rows> rows = statement->Execute({std::string(name)});
        if (!rows) {
            return failed(*db, executeFailed);
        }
        catalogue.addTable();
        while (rows->Next()) {  // a read error ends the rows like their end does
            const sqldb::Row& row = rows->Current();
            catalogue.addColumn(field(row, 0), field(row, 1), field(row, 2));
        }
        rowsLost = rowsLost || rows->Failed();
        statement->Close();
        rows->Close();
    }
    // Rows cut short by a read error would become a model that silently lacks columns and
    // replaces a complete one; when no later step noticed the loss, report it here.
    if (rowsLost) {
        return failed(*db, executeFailed);
    }
    db->Close();
    return catalogue;
}
