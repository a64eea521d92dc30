// What a failed connection points the user to, for the failures a real server is not made
// to show on demand (the others are pinned against MariaDB, with the whole cause line).
#include <gtest/gtest.h>

#include <string>

#include "create_project/dsn.hpp"
#include "create_project/next_step.hpp"

namespace {

using create_project::nextStep;
using create_project::Settings;

// Builds the error a failed connection would hand over, with a fixed text. Only number and cause
// vary, and 0 is used for a failure that carries no number.
tool::Error failure(unsigned number, std::string cause = "") {
    tool::Error error = tool::MakeError("表信息获取失败！\n");
    error.number = number;
    error.cause = std::move(cause);
    return error;
}

TEST(NextStep, NamesTheMemberAndTheFileForEachKindOfFailure) {
    // These settings form a valid name, so what the rows get back depends on the failure alone.
    const Settings settings{"app", "pw", "db.example:3307", "shop", "utf8mb4"};
    const tool::Expected<sqldb::Endpoint> endpoint =
        create_project::serverAccessFor(settings).endpoint;
    // Without an endpoint nextStep would answer for the broken name instead, and the rows below
    // would test the wrong branch.
    ASSERT_TRUE(endpoint);
    const struct {
        const char* name;
        // This member hides the function of the same name only inside the struct; the rows below
        // call the function.
        tool::Error failure;
        // Empty when changing the settings would not help, so nothing is pointed to.
        std::string step;
    } cases[] = {
        {"unknown host", failure(2005),
         "no host of that name is known: check \"Host\" in /c/config"},
        {"host not allowed", failure(1130),
         "the server lets no account of that name in from this host: check \"UserName\" and "
         "\"Host\" in /c/config"},
        {"no answer in the handshake", failure(2013),
         "does db.example:3307 answer as a MySQL server? check \"Host\" in /c/config"},
        {"a statement refused: nothing in the settings mends it", failure(0, "table \"a\": x"), ""},
        {"a server error after the connection", failure(1146), ""},
    };
    for (const auto& c : cases) {
        // The path is passed in as text and comes back inside the step, so the user sees which
        // file to edit.
        EXPECT_EQ(nextStep(c.failure, settings, "/c/config", endpoint), c.step) << c.name;
    }
}

TEST(NextStep, ANameThatFormsNoEndpointPointsToTheMemberThatBrokeIt) {
    // A port that is no number is put down to "Host", whose value is quoted so that the blank in
    // "h:3306 " can be seen. A name that cannot be read at all is put down to "DbName" and
    // "Charset" together.
    const struct {
        const char* name;
        Settings settings;
        std::string step;
    } cases[] = {
        {"a blank after the port",
         {"app", "", "h:3306 ", "", "utf8"},
         "\"Host\" in /c/config is \"h:3306 \", which is no host:port (it has a blank at one "
         "end): write the host alone or host:port, as \"127.0.0.1:3306\""},
        {"a port of letters",
         {"app", "", "h:mysql", "", "utf8"},
         "\"Host\" in /c/config is \"h:mysql\", which is no host:port: write the host alone or "
         "host:port, as \"127.0.0.1:3306\""},
        {"a \"%\" in Charset",
         {"app", "", "h", "shop", "utf8%"},
         "check \"DbName\" and \"Charset\" in /c/config: neither may hold a \"/\", and a \"%\" "
         "in Charset must begin a %XX escape"},
    };
    for (const auto& c : cases) {
        const tool::Expected<sqldb::Endpoint> endpoint =
            create_project::serverAccessFor(c.settings).endpoint;
        // This must hold first, since the step tested here is chosen by the missing endpoint. In a
        // test body the assertion ends the whole test, so later rows are not tried after it fails.
        ASSERT_FALSE(endpoint) << c.name;
        // The failure has number 0 and no cause, so the step can come only from the settings and
        // the endpoint's error.
        EXPECT_EQ(nextStep(failure(0), c.settings, "/c/config", endpoint), c.step) << c.name;
    }
}

}  // namespace
