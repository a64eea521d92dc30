/*
 * Checks how the command line is read into options and how the usage text is worded. Words are
 * taken from left to right until one is no option, a help request is met or an error is found, and
 * the tables pin which of these comes first. Each parse is reduced to one of three outcomes, so
 * that one table can hold values, help and error lines. Words left over after the options are
 * checked on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "create_project/options.hpp"
#include "messages/messages.hpp"

namespace {

using namespace create_project;

// What a parse came to: options to go on with, the usage text, or an error line.
enum class ParseOutcome { Ok, Help, Error };

// An error is looked for first, because request can be read only from a parse that holds a value.
// Help is such a parse too, told apart by its request.
ParseOutcome outcomeOf(const tool::Expected<Options>& parsed) {
    if (!parsed) {
        return ParseOutcome::Error;
    }
    return parsed->request == Request::Help ? ParseOutcome::Help : ParseOutcome::Ok;
}

// The values are compared only in rows that expect Ok and the error only in rows that expect
// Error; for Help the outcome alone counts.
struct OptionCase {
    std::vector<std::string> args;
    ParseOutcome outcome;
    std::string pname;
    std::string tableList;
    std::string error;
};

// Brackets around each argument keep empty ones visible: "-pname" followed by an empty argument
// shows as "[-pname][]".
std::string show(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) {
        out += "[" + a + "]";
    }
    return out;
}

TEST(Options, ParseOptionsValuesErrorsAndHelp) {
    using enum ParseOutcome;
    // An option without "=" takes the next word whatever it looks like, so "-pname -table" sets
    // pname to "-table". With "=" the first one divides, and "-pname=a=b" gives "a=b". A repeated
    // option keeps its last value, even an empty one. Messages about a flag name it with one dash
    // however it was typed, "--foo=1" as "-foo", while a syntax error quotes the whole word.
    const OptionCase cases[] = {
        {{}, Ok, "", "", ""},
        {{"-pname", "shop"}, Ok, "shop", "", ""},
        {{"--pname", "shop"}, Ok, "shop", "", ""},
        {{"-pname=shop", "--table=a,b"}, Ok, "shop", "a,b", ""},
        {{"-table", " a ,, b ", "-pname", "x y"}, Ok, "x y", " a ,, b ", ""},
        {{"-pname="}, Ok, "", "", ""},
        {{"-pname", ""}, Ok, "", "", ""},
        {{"-pname=a=b"}, Ok, "a=b", "", ""},
        {{"-pname", "-table"}, Ok, "-table", "", ""},
        {{"-pname", "--"}, Ok, "--", "", ""},
        {{"-pname", "a", "-pname", "b"}, Ok, "b", "", ""},
        {{"-pname", "a", "-pname="}, Ok, "", "", ""},
        // The first word that is no option ends parsing; nothing after it is looked at.
        {{"word", "-pname", "x"}, Ok, "", "", ""},
        {{"", "-pname", "x"}, Ok, "", "", ""},
        {{"-", "-pname", "x"}, Ok, "", "", ""},
        {{"-pname", "x", "word", "-h", "---bad"}, Ok, "x", "", ""},
        {{"-pname", "x", "--", "-table", "t"}, Ok, "x", "", ""},
        {{"-h"}, Help, "", "", ""},
        {{"-help"}, Help, "", "", ""},
        {{"--h"}, Help, "", "", ""},
        {{"--help"}, Help, "", "", ""},
        {{"-help=yes"}, Help, "", "", ""},
        {{"--h="}, Help, "", "", ""},
        {{"-pname", "x", "-h"}, Help, "x", "", ""},
        {{"-pname"}, Error, "", "", "flag needs an argument: -pname"},
        {{"-pname", "x", "--table"}, Error, "", "", "flag needs an argument: -table"},
        {{"--foo=1"}, Error, "", "", "flag provided but not defined: -foo"},
        {{"-Pname", "x"}, Error, "", "", "flag provided but not defined: -Pname"},
        {{"-p=name"}, Error, "", "", "flag provided but not defined: -p"},
        {{"-HELP"}, Error, "", "", "flag provided but not defined: -HELP"},
        {{"-x", "-h"}, Error, "", "", "flag provided but not defined: -x"},
        {{"---pname", "x"}, Error, "", "", "bad flag syntax: ---pname"},
        {{"-=x"}, Error, "", "", "bad flag syntax: -=x"},
        {{"--=x"}, Error, "", "", "bad flag syntax: --=x"},
        {{"-="}, Error, "", "", "bad flag syntax: -="},
        {{"-pname", "a", "----"}, Error, "", "", "bad flag syntax: ----"},
    };
    for (const auto& c : cases) {
        const tool::Expected<Options> r = parseOptions(c.args);
        // This has to stop the test on a mismatch, since the branches below open either the error
        // or the value on the strength of the expected outcome.
        ASSERT_EQ(outcomeOf(r), c.outcome) << show(c.args);
        if (c.outcome == Error) {
            EXPECT_EQ(r.error().text, c.error) << show(c.args);
        } else if (c.outcome == Ok) {
            EXPECT_EQ(r->pname, c.pname) << show(c.args);
            EXPECT_EQ(r->tableList, c.tableList) << show(c.args);
        }
    }
}

// The words from the one that ended the options, when a word did, for the run to name:
// not an empty argument, a lone "-" or a "--", which end them too.
TEST(Options, TheWordThatEndsTheOptionsIsKeptWithTheRest) {
    // The ending word comes first in unread, and what follows is kept as typed, options included.
    // In "-pname tag" the word is the option's value, so nothing is left over.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> unread;
    } cases[] = {
        {{}, {}},
        {{"tag"}, {"tag"}},
        {{"tag", "-table", "x"}, {"tag", "-table", "x"}},
        {{"-pname=", "tag"}, {"tag"}},
        {{"-table", "a", "b"}, {"b"}},
        {{"", "tag"}, {}},
        {{"-", "tag"}, {}},
        {{"--", "tag"}, {}},
        {{"-pname", "tag"}, {}},
    };
    for (const auto& c : cases) {
        const tool::Expected<Options> r = parseOptions(c.args);
        ASSERT_TRUE(r) << show(c.args);
        EXPECT_EQ(r->unreadWords, c.unread) << show(c.args);
    }
}

TEST(Options, UsageTextNamesTheProgramAsInvoked) {
    // The program name is repeated with its path, not cut down to the last element. The help texts
    // are spelled out as bytes, so changing one of them in the messages means changing it here as
    // well.
    EXPECT_EQ(
        messages::usageText("../bin/create_project"),
        "Usage of ../bin/create_project:\n"
        "  -pname string\n"
        "    \t\xE9\xA1\xB9\xE7\x9B\xAE\xE5\x90\x8D\n"
        "  -table string\n"
        "    \t\xE9\x9C\x80\xE8\xA6\x81\xE7\x94\x9F\xE6\x88\x90\xE5\xAD\x97\xE6\xAE\xB5\xE7\x9A"
        "\x84\xE8\xA1\xA8\xE5\x90\x8D\xEF\xBC\x8C\xE5\xA4\x9A\xE4\xB8\xAA\xE8\xA1\xA8\xE5\x90"
        "\x8D\xE7\x94\xA8,\xE9\x9A\x94\xE5\xBC\x80\n");
}

}  // namespace
