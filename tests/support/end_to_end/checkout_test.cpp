/*
 * Checks the harness against programs and code whose outcome is known beforehand. Small shell and
 * sleep commands go through runProgram to check streams, status, environment and the time limit.
 * Other tests capture output within the test process itself and follow a checkout from creation to
 * removal.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/captured_output.hpp"
#include "support/checkout.hpp"

namespace {

// The harness itself: other end-to-end tests trust what it reports.
TEST(Harness, CapturesBothStreamsStatusEnvironmentAndArgumentZero) {
    e2e::RunOptions options;
    options.argv0 = "named-zero";
    options.cwd = "/";
    // nullopt takes HOME out of the child's environment, so the shell's fallback prints unset. PWD
    // is not listed here: it comes from cwd.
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

// In the test's own process: both descriptors taken and given back, what the code
// returned, and no more of a stream than the limit.
TEST(Harness, CapturesBothStreamsInTheTestsProcess) {
    const support::CapturedOutput r = support::captureOutput([] {
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, "out", 3);
        n = ::write(STDERR_FILENO, "err", 3);
        return 5;
    });
    EXPECT_EQ(r.out, "out");
    EXPECT_EQ(r.err, "err");
    EXPECT_EQ(r.status, 5);
    // A second capture must start empty, with nothing left over from the first.
    const support::CapturedOutput again = support::captureOutput([] { return 0; });
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "");

    // Declared outside the macro so that its text can be checked afterwards. Six bytes against a
    // limit of 4 must fail the test, which the macro expects, and still keep the first four.
    support::CapturedOutput cut;
    EXPECT_NONFATAL_FAILURE(
        cut = support::captureOutput(
            [] { return static_cast<int>(::write(STDOUT_FILENO, "123456", 6)); }, 4),
        "standard output wrote more than 4 bytes");
    EXPECT_EQ(cut.out, "1234");
}

TEST(Harness, KillsAChildThatOutlivesItsTime) {
    e2e::RunOptions options;
    // Far below the 30 seconds of the sleep, so only the time limit can end the child.
    options.timeout = std::chrono::seconds(1);
    const e2e::Result r = e2e::runProgram("/bin/sleep", {"sleep", "30"}, options);
    EXPECT_TRUE(r.timedOut);
    // SIGKILL is signal 9, so the status is 137.
    EXPECT_EQ(r.status, 128 + 9);
}

TEST(Harness, CheckoutHoldsTheCommandAndGoesAway) {
    // Kept outside the inner scope, whose end destroys the checkout, so that the path can still be
    // tested.
    std::string scratch;
    {
        e2e::Checkout co;
        scratch = co.scratch();
        EXPECT_EQ(co.binary(), scratch + "/morvane_pluxo/console/create_project/create_project");
        EXPECT_EQ(::access(co.binary().c_str(), X_OK), 0);
        support::writeFile(co.commandDir() + "/f", "x");
        EXPECT_EQ(support::readFile(co.commandDir() + "/f"), "x");
        EXPECT_EQ(support::listTree(co.root()),
                  (std::vector<std::string>{"console/", "console/create_project/",
                                            "console/create_project/create_project",
                                            "console/create_project/f"}));
    }
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

}  // namespace
