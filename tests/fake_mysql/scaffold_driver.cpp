/*
 * Talks to a MySQL server through the C connector and offers it as sqldb handles, statements and
 * rows. The handle connects at the first Prepare, a statement runs with one string argument, and
 * the rows come back as text or null. The statement owns the MYSQL_STMT and its rows borrow it, so
 * rows have to be read before their statement is closed.
 */
#include "fake_mysql/scaffold_driver.hpp"

#include <mysql.h>

#include <cstring>

namespace fake_mysql {
namespace {

class ScaffoldRows : public sqldb::Rows {
  public:
    // Binds each column with no buffer at all, so that a fetch reports just its length and null
    // flag; Next then reads the value at its true size. The connector keeps pointers into lengths_
    // and nulls_, so both are sized before the loop and must not be resized later.
    explicit ScaffoldRows(MYSQL_STMT* stmt) : stmt_(stmt) {
        const unsigned n = mysql_stmt_field_count(stmt_);
        binds_.resize(n);
        lengths_.resize(n);
        nulls_.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            std::memset(&binds_[i], 0, sizeof binds_[i]);
            binds_[i].buffer_type = MYSQL_TYPE_STRING;
            binds_[i].length = &lengths_[i];
            binds_[i].is_null = &nulls_[i];
        }
        mysql_stmt_bind_result(stmt_, binds_.data());
    }
    bool Next() override {
        if (done_) {
            return false;
        }
        const int rc = mysql_stmt_fetch(stmt_);
        // Truncation is the normal result for a column with data, since the bound buffers have no
        // room.
        if (rc != 0 && rc != MYSQL_DATA_TRUNCATED) {
            done_ = true;
            return false;
        }
        row_.assign(binds_.size(), std::nullopt);
        for (unsigned i = 0; i < binds_.size(); ++i) {
            if (nulls_[i]) {
                continue;
            }
            // The length is known from the fetch, so a 100000-byte text gets a string of 100000
            // bytes whatever length the column declares. An empty value skips the second read and
            // stays an empty string, distinct from null.
            std::string value(lengths_[i], '\0');
            MYSQL_BIND b{};
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = value.data();
            b.buffer_length = value.size();
            unsigned long len = 0;
            b.length = &len;
            if (!value.empty()) {
                mysql_stmt_fetch_column(stmt_, &b, i, 0);
            }
            row_[i] = std::move(value);
        }
        return true;
    }
    const sqldb::Row& Current() const override { return row_; }
    void Close() override { done_ = true; }

  private:
    MYSQL_STMT* stmt_;
    std::vector<MYSQL_BIND> binds_;
    std::vector<unsigned long> lengths_;
    std::vector<my_bool> nulls_;
    sqldb::Row row_;
    bool done_ = false;
};

class ScaffoldStatement : public sqldb::Statement {
  public:
    explicit ScaffoldStatement(MYSQL_STMT* stmt) : stmt_(stmt) {}
    ~ScaffoldStatement() override { Close(); }
    std::unique_ptr<sqldb::Rows> Execute(std::string_view argument) override {
        // The bound buffer is read at execute time, so the argument is copied into a member
        // instead of pointing at the caller's view.
        arg_ = argument;
        MYSQL_BIND b{};
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = arg_.data();
        b.buffer_length = arg_.size();
        argLength_ = arg_.size();
        b.length = &argLength_;
        if (mysql_stmt_bind_param(stmt_, &b) || mysql_stmt_execute(stmt_)) {
            return nullptr;
        }
        return std::make_unique<ScaffoldRows>(stmt_);
    }
    void Close() override {
        if (stmt_) {
            mysql_stmt_close(stmt_);
            stmt_ = nullptr;
        }
    }

  private:
    MYSQL_STMT* stmt_;
    std::string arg_;
    unsigned long argLength_ = 0;
};

class ScaffoldHandle : public sqldb::Handle {
  public:
    explicit ScaffoldHandle(Config cfg) : cfg_(std::move(cfg)) {}
    ~ScaffoldHandle() override { Close(); }
    // Returns null when connecting or preparing fails. A lost connection leaves mysql_ set, so a
    // later Prepare fails on it and does not connect again; after Close it would.
    std::unique_ptr<sqldb::Statement> Prepare(std::string_view query) override {
        if (!mysql_ && !Connect()) {
            return nullptr;
        }
        MYSQL_STMT* stmt = mysql_stmt_init(mysql_);
        if (mysql_stmt_prepare(stmt, query.data(), query.size())) {
            mysql_stmt_close(stmt);
            return nullptr;
        }
        return std::make_unique<ScaffoldStatement>(stmt);
    }
    void Close() override {
        if (mysql_) {
            mysql_close(mysql_);
            mysql_ = nullptr;
        }
    }

  private:
    bool Connect() {
        mysql_ = mysql_init(nullptr);
        // The connector refuses a login by a method outside this list, even when the server asks
        // to switch to it.
        mysql_optionsv(mysql_, MARIADB_OPT_RESTRICTED_AUTH,
                       "mysql_native_password,caching_sha2_password,sha256_password");
        mysql_optionsv(mysql_, MYSQL_SET_CHARSET_NAME, "utf8");
        unsigned long maxPacket = 4194304;
        mysql_optionsv(mysql_, MYSQL_OPT_MAX_ALLOWED_PACKET, &maxPacket);
        std::size_t globalMax = 4194304;
        mysql_optionsv(nullptr, MYSQL_OPT_MAX_ALLOWED_PACKET, &globalMax);
        const std::size_t colon = cfg_.Host.rfind(':');
        const std::string host = cfg_.Host.substr(0, colon);
        const unsigned port = static_cast<unsigned>(std::stoul(cfg_.Host.substr(colon + 1)));
        if (!mysql_real_connect(mysql_, host.c_str(), cfg_.UserName.c_str(), cfg_.Password.c_str(),
                                cfg_.DbName.empty() ? nullptr : cfg_.DbName.c_str(), port, nullptr,
                                0)) {
            Close();
            return false;
        }
        std::string rest = cfg_.Charset;
        // Tries the charsets in order until the server takes one. With "utf8mb4,utf8", a refused
        // utf8mb4 erases 8 characters and leaves "utf8" for the next round. If none is accepted,
        // the connection is closed and the connect fails.
        for (;;) {
            const std::size_t comma = rest.find(',');
            const std::string entry = rest.substr(0, comma);
            // The name goes into the SQL text unquoted, so an entry with other characters, or an
            // empty one, is passed over.
            bool plain = !entry.empty();
            for (char c : entry) {
                plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
            }
            if (plain && mysql_query(mysql_, ("SET NAMES " + entry).c_str()) == 0) {
                return true;
            }
            if (comma == std::string::npos) {
                Close();
                return false;
            }
            rest.erase(0, comma + 1);
        }
    }
    Config cfg_;
    MYSQL* mysql_ = nullptr;
};

}  // namespace

std::unique_ptr<sqldb::Handle> OpenScaffold(const Config& cfg) {
    return std::make_unique<ScaffoldHandle>(cfg);
}

}  // namespace fake_mysql
