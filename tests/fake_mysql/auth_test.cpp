// The client's authentication against methods a MariaDB server does not offer: it must
// prove the password for mysql_native_password, caching_sha2_password (fast and full) and
// sha256_password without ever sending it in clear, and refuse the two clear-text methods.
#include <gtest/gtest.h>

#include "fake_mysql/harness.hpp"

namespace fake_mysql {
namespace {

struct AuthCase {
    const char* name;
    const char* greetingPlugin;
    std::optional<std::string> switchPlugin;
    Sha2Cache cache;
    bool keyRequested;  // the server must have sent its RSA key
};

using support::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by ADL

// The conversations of most tests here: one prepare, which must work, or must fail.
void PrepareOnce(sqldb::Handle& handle, Server& /*server*/) {
    EXPECT_TRUE(handle.Prepare(kColumnQuery));
}
void PrepareFails(sqldb::Handle& handle, Server& /*server*/) {
    EXPECT_FALSE(handle.Prepare(kColumnQuery));
}

class AcceptedAuth : public testing::TestWithParam<AuthCase> {};

TEST_P(AcceptedAuth, ConnectsWithoutTheClearPassword) {
    const AuthCase& c = GetParam();
    Script script;
    script.greetingPlugin = c.greetingPlugin;
    script.switchPlugin = c.switchPlugin;
    script.sha2Cache = c.cache;
    script.tables["t"] = {{"id", "int", "key"}};
    TableRead read;
    const Record record =
        Converse(script, [&](sqldb::Handle& handle, Server&) { read = ReadTable(handle, "t"); });

    EXPECT_TRUE(record.authenticated);
    EXPECT_TRUE(record.faults.empty()) << testing::PrintToString(record.faults);
    EXPECT_TRUE(read.prepared);
    EXPECT_EQ(read.rows, (std::vector<sqldb::Row>{{"id", "int", "key"}}));
    EXPECT_EQ(record.publicKeyRequested, c.keyRequested);
    EXPECT_FALSE(Contains(record.received, script.password));
    EXPECT_TRUE(record.quit);
}

const AuthCase kAccepted[] = {
    {"NativeInGreeting", "mysql_native_password", std::nullopt, Sha2Cache::kHit, false},
    {"CachingSha2Fast", "caching_sha2_password", std::nullopt, Sha2Cache::kHit, false},
    {"CachingSha2Full", "caching_sha2_password", std::nullopt, Sha2Cache::kMiss, true},
    {"Sha256InGreeting", "sha256_password", std::nullopt, Sha2Cache::kHit, true},
    {"SwitchToCachingSha2Full", "mysql_native_password", "caching_sha2_password", Sha2Cache::kMiss,
     true},
    {"SwitchToSha256", "mysql_native_password", "sha256_password", Sha2Cache::kHit, true},
    {"SwitchToNative", "caching_sha2_password", "mysql_native_password", Sha2Cache::kHit, false},
};
INSTANTIATE_TEST_SUITE_P(Methods, AcceptedAuth, testing::ValuesIn(kAccepted), CaseName());

// The packets of the full exchanges, byte for byte where the protocol fixes them.
TEST(Auth, CachingSha2FullAuthAsksForTheKeyAndSendsTheEncryptedPassword) {
    Script script;
    script.sha2Cache = Sha2Cache::kMiss;
    const Record record = Converse(script, PrepareOnce);

    ASSERT_TRUE(record.handshake);
    EXPECT_EQ(record.handshake->plugin, "caching_sha2_password");
    EXPECT_EQ(record.handshake->authResponse.size(), 32U);  // the SHA-256 scramble
    // After 0x01 0x04: the key request 0x02 (no TLS), then one RSA-2048 block.
    ASSERT_EQ(record.authPackets.size(), 2U);
    EXPECT_EQ(record.authPackets[0], "\x02");
    EXPECT_EQ(record.authPackets[1].size(), 256U);
}

TEST(Auth, Sha256PasswordAsksForTheKeyFirst) {
    Script script;
    script.greetingPlugin = "sha256_password";
    const Record record = Converse(script, PrepareOnce);

    ASSERT_TRUE(record.handshake);
    EXPECT_EQ(record.handshake->plugin, "sha256_password");
    EXPECT_EQ(record.handshake->authResponse, "\x01");
    ASSERT_EQ(record.authPackets.size(), 1U);
    EXPECT_EQ(record.authPackets[0].size(), 256U);
}

// The server's checks are real: a wrong password fails each method, and the failure
// reaches the caller as a failed prepare.
class WrongPassword : public testing::TestWithParam<AuthCase> {};

TEST_P(WrongPassword, FailsThePrepare) {
    const AuthCase& c = GetParam();
    Script script;
    script.greetingPlugin = c.greetingPlugin;
    script.switchPlugin = c.switchPlugin;
    script.sha2Cache = c.cache;
    const std::string wrong = "not-" + script.password;
    const Record record =
        Converse(script, PrepareFails, [&](Settings& cfg) { cfg.Password = wrong; });
    EXPECT_FALSE(record.authenticated);
    EXPECT_TRUE(record.queries.empty());
    EXPECT_FALSE(Contains(record.received, wrong));
}

INSTANTIATE_TEST_SUITE_P(Methods, WrongPassword, testing::ValuesIn(kAccepted), CaseName());

struct RefusedCase {
    const char* name;
    const char* greetingPlugin;
    std::optional<std::string> switchPlugin;
};

class RefusedAuth : public testing::TestWithParam<RefusedCase> {};

// The server would accept anything for these methods; the client must not take part.
TEST_P(RefusedAuth, FailsWithoutSendingThePassword) {
    const RefusedCase& c = GetParam();
    Script script;
    script.greetingPlugin = c.greetingPlugin;
    script.switchPlugin = c.switchPlugin;
    const Record record = Converse(script, PrepareFails);
    EXPECT_FALSE(record.authenticated);
    EXPECT_TRUE(record.commands.empty());
    EXPECT_FALSE(Contains(record.received, script.password));
    for (const std::string& packet : record.authPackets) {
        EXPECT_TRUE(packet.empty())
            << "answered the refused method with " << packet.size() << " bytes";
    }
}

const RefusedCase kRefused[] = {
    {"SwitchToOldPassword", "mysql_native_password", "mysql_old_password"},
    {"SwitchToClearPassword", "caching_sha2_password", "mysql_clear_password"},
    {"ClearPasswordInGreeting", "mysql_clear_password", std::nullopt},
    {"OldPasswordInGreeting", "mysql_old_password", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Methods, RefusedAuth, testing::ValuesIn(kRefused), CaseName());

}  // namespace
}  // namespace fake_mysql
