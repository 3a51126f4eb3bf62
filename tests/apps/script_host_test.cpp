// `tarvik run` as a whole: what ends a run, and what its messages quote.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "script_host.hpp"

namespace tarvik::host {
namespace {

using ::testing::HasSubstr;

struct Outcome {
    int status;
    std::string out, err;
};

Outcome RunText(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = RunScript(in, "t.tvk", std::filesystem::temp_directory_path(), out, err);
    return {status, out.str(), err.str()};
}

TEST(ScriptHost, ANestedHandlerLineEndsTheRunAtThatLine) {
    std::string nested;
    while (nested.size() < 300'000) nested += "on T1.Change ";
    const Outcome run = RunText("new T1\n" + nested + "get T1.Text\nget T1.Text\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "t.tvk:2: a handler cannot register handlers\n");
}

TEST(ScriptHost, HostMessagesQuoteABoundedEscapedExcerpt) {
    const std::string longName(100'000, 'N');
    struct Case {
        std::string line, err;
    } cases[] = {
        {"show " + longName, "t.tvk:2: no control named \"" + std::string(60, 'N') + "\"... on the form\n"},
        {std::string("key Le\0ft", 9), "t.tvk:2: unknown key \"Le\\x00ft\"\n"},
        {"focus T1.T\xFFxt1", "t.tvk:2: \"T\\xFFxt1\" is not Text1, Text2 or Text3\n"},
        {"on T1.Cha\xC3nge get T1.Text", "t.tvk:2: the control has no event \"Cha\\xC3nge\"\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunText("new T1\n" + c.line + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

// The file and value readers quote what they read; what reaches standard error stays bounded.
TEST(ScriptHost, FileMessagesAreBoundedAndNamesHoldNoNul) {
    const auto folder = std::filesystem::temp_directory_path() / ("tarvik-app-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream bag(folder / "huge.bag", std::ios::binary);
        bag << "Dia = 1 " << std::string(1'000'000, 'x') << "\n";
    }
    for (const std::string& line :
         {"load T1 " + (folder / "huge.bag").string(), "load T1 " + std::string(200'000, 'f')}) {
        const Outcome run = RunText(line + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_LT(run.err.size(), 4200u);
        EXPECT_THAT(run.err, HasSubstr("..."));
    }
    std::filesystem::remove_all(folder);

    const Outcome nul = RunText(std::string("new T1\nsave T1 a.bag\0/x\n", 24));
    EXPECT_EQ(nul.status, 1);
    EXPECT_EQ(nul.err, "t.tvk:2: a file name cannot hold a NUL: \"a.bag\\x00/x\"\n");
}

// The script's own name is escaped wherever a message names it; a long bag name is cut and
// the reason after it kept.
TEST(ScriptHost, NamesInMessagesAreEscapedAndCutBeforeTheReason) {
    std::istringstream in("bogus\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(in, "d\x1B[2J/no\xFF.tvk", std::filesystem::temp_directory_path(), out, err), 1);
    EXPECT_EQ(err.str(), "d\\x1B[2J/no\\xFF.tvk:1: unknown command \"bogus\"\n");

    const std::string longName(5000, 'f');
    const Outcome run = RunText("load T1 " + longName + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("...': File name too long\n"));
    EXPECT_LT(run.err.size(), 1100u);
}

TEST(ScriptHost, AnArgumentTheEventLacksIsQuotedInItsErrorLine) {
    const Outcome run = RunText("today 1998-04-15\nnew T1\nfocus T1.Text1\non T1.KeyPress let Nada 5\ntype \"4\"\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("  Error 438: the event has no argument \"Nada\"\n"));
}

}  // namespace
}  // namespace tarvik::host
