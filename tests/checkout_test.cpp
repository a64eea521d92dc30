/*
 * Runs real child processes through the end-to-end harness and checks the streams, exit status and
 * timeout flag it hands back, then checks that a checkout's scratch directory lasts only as long
 * as its object.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/checkout.hpp"

namespace {

// The harness itself: other end-to-end tests trust what it reports.
TEST(Harness, CapturesBothStreamsStatusEnvironmentAndArgumentZero) {
    e2e::RunOptions options;
    // With no operand after the -c script, the shell's $0 is its argument zero, so this name is
    // printed, not the list's "sh".
    options.argv0 = "named-zero";
    options.cwd = "/";
    // nullopt must remove HOME: ${HOME-unset} would print nothing for a merely empty one.
    options.env = {{"CP_HARNESS_SET", "yes"}, {"HOME", std::nullopt}};
    const e2e::Result r = e2e::runProgram(
        "/bin/sh",
        {"sh", "-c",
         "printf 'out:%s:%s:%s:%s' \"$0\" \"$CP_HARNESS_SET\" \"${HOME-unset}\" \"$PWD\"; "
         "printf 'err' >&2; exit 3"},
        options);
    EXPECT_EQ(r.out, "out:named-zero:yes:unset:/");
    EXPECT_EQ(r.err, "err");
    EXPECT_EQ(r.status, 3);
    EXPECT_FALSE(r.timedOut);
}

TEST(Harness, KillsAChildThatOutlivesItsTime) {
    e2e::RunOptions options;
    options.timeout = std::chrono::seconds(1);
    const e2e::Result r = e2e::runProgram("/bin/sleep", {"sleep", "30"}, options);
    EXPECT_TRUE(r.timedOut);
    // A death by signal is reported as 128 plus its number: SIGKILL is 9, so 137.
    EXPECT_EQ(r.status, 128 + 9);
}

TEST(Harness, CheckoutHoldsTheCommandAndGoesAway) {
    // Declared outside the block so the path outlives the checkout.
    std::string scratch;
    {
        e2e::Checkout co;
        scratch = co.scratch();
        EXPECT_EQ(co.binary(), scratch + "/morvane_pluxo/console/create_project/create_project");
        EXPECT_EQ(::access(co.binary().c_str(), X_OK), 0);
        e2e::writeFile(co.commandDir() + "/f", "x");
        EXPECT_EQ(e2e::readFile(co.commandDir() + "/f"), "x");
        // The whole listing is compared, so a stray file fails too.
        EXPECT_EQ(e2e::listTree(co.root()),
                  (std::vector<std::string>{"console/", "console/create_project/",
                                            "console/create_project/create_project",
                                            "console/create_project/f"}));
        const e2e::Result child = e2e::runInChild([] {
            [[maybe_unused]] ssize_t n = ::write(1, "o", 1);
            n = ::write(2, "e", 1);
            ::_exit(5);
        });
        EXPECT_EQ(child.out, "o");
        EXPECT_EQ(child.err, "e");
        EXPECT_EQ(child.status, 5);
    }
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

}  // namespace
