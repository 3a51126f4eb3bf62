// The script language's refusals: lines a hostile or careless script may hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include <tarvik/script/script_parser.hpp>

namespace tarvik::host {
namespace {

using ::testing::HasSubstr;

std::string Refusal(const std::string& line) {
    try {
        ParseCommand(line);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(accepted)";
}

std::string Repeated(const std::string& piece, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
}

// A line of nested handlers was parsed level by level, copying the rest of the
// line at each: a few hundred kilobytes overflowed the stack.
TEST(ScriptParser, NestedHandlersAreRefusedBeforeTheyAreParsed) {
    for (const std::string& line :
         {std::string("on T1.Change on T1.Change get T1.Text"), std::string("on T1.Change ON T2.KeyUp get T1.Text"),
          Repeated("on T1.Change ", 400'000) + "get T1.Text"}) {
        EXPECT_EQ(Refusal(line), "a handler cannot register handlers") << line.substr(0, 40);
    }
}

TEST(ScriptParser, AHandlerKeepsItsCommandAsWritten) {
    const Command c = ParseCommand("on T1.Change  set T1.Dia 5 ");
    ASSERT_EQ(c.kind, Command::Kind::On);
    EXPECT_EQ(c.handlerSource, "set T1.Dia 5");
    ASSERT_NE(c.handler, nullptr);
    EXPECT_EQ(c.handler->kind, Command::Kind::Set);
}

struct NumberCase {
    const char* line;
    const char* refusal;  // nullptr: accepted
};

class ScriptNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ScriptNumbers, AreTakenOnlyWhenTheyFitWhereTheyGo) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(Refusal(c.line), c.refusal ? c.refusal : "(accepted)");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptNumbers,
    ::testing::Values(
        // Finite as a double, infinite as the framework's single-precision size.
        NumberCase{"resize T1 1e39 260", "WIDTH is out of range for a size, got \"1e39\""},
        NumberCase{"resize T1 260 -1e39", "HEIGHT is out of range for a size, got \"-1e39\""},
        NumberCase{"resize T1 3.4e38 260", nullptr},
        NumberCase{"resize T1 inf 260", "expected a number for WIDTH, got \"inf\""},
        // Read with %d, the year wrapped round to 1998 and signs passed.
        NumberCase{"today 4294969294-04-15", "expected a date YYYY-MM-DD, got \"4294969294-04-15\""},
        NumberCase{"today +1998-+4-+15", "expected a date YYYY-MM-DD, got \"+1998-+4-+15\""},
        NumberCase{"today 1998-04-15x", "expected a date YYYY-MM-DD, got \"1998-04-15x\""},
        NumberCase{"today 1998-004-15", "expected a date YYYY-MM-DD, got \"1998-004-15\""},
        NumberCase{"today 1998-02-29", "no such date \"1998-02-29\""},
        NumberCase{"today 0098-04-15", "no such date \"0098-04-15\""}, NumberCase{"today 2000-2-29", nullptr},
        NumberCase{"select T1.Text1 1e39", "START and LENGTH are whole numbers from 0 to 65535"},
        NumberCase{"select T1.Text1 1 nan", "expected a number for LENGTH, got \"nan\""},
        NumberCase{"set T1.Dia 99999999999", "bad value \"99999999999\": integer out of range"}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return "Line" + std::to_string(info.index); });

struct ExcerptCase {
    std::string name;
    std::string text;
    std::string excerpt;
};

class Excerpts : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(Excerpts, QuoteABoundedEscapedTextLiteral) { EXPECT_EQ(Excerpt(GetParam().text), GetParam().excerpt); }

INSTANTIATE_TEST_SUITE_P(
    Texts, Excerpts,
    ::testing::Values(ExcerptCase{"Plain", "T1", "\"T1\""}, ExcerptCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                      ExcerptCase{"ControlBytes", std::string("a\0b\n\x7F", 5), "\"a\\x00b\\x0A\\x7F\""},
                      ExcerptCase{"NoUtf8", "\xFF\xC3", "\"\\xFF\\xC3\""}, ExcerptCase{"Accents", "día", "\"día\""},
                      ExcerptCase{"SixtyFit", std::string(60, 'x'), "\"" + std::string(60, 'x') + "\""},
                      ExcerptCase{"LongerIsCut", std::string(61, 'x'), "\"" + std::string(60, 'x') + "\"..."},
                      // Characters are counted, and a cut never splits one.
                      ExcerptCase{"CutByCharacters", Repeated("é", 2 * 61), "\"" + Repeated("é", 2 * 60) + "\"..."}),
    [](const ::testing::TestParamInfo<ExcerptCase>& info) { return info.param.name; });

TEST(ScriptParser, MessagesQuoteABoundedExcerptOfAHugeLine) {
    const std::string huge(1'000'000, 'x');
    for (const std::string& line : {huge, "set T1.Dia " + huge, "set T1.Dia 1" + std::string(999'999, '9'),
                                    "get " + huge, "key Left " + huge, "select T1.Text1 " + huge}) {
        const std::string message = Refusal(line);
        EXPECT_LT(message.size(), 200u) << message.substr(0, 200);
        EXPECT_THAT(message, HasSubstr("...")) << message.substr(0, 200);
    }
    // The value's reason is given once, without the value quoted again.
    EXPECT_EQ(Refusal("set T1.Dia 1" + std::string(99, '9')),
              "bad value \"1" + std::string(59, '9') + "\"...: integer out of range");
}

// Every refusal quotes the word as "WORD", and a text left open is a bad value like any other.
TEST(ScriptParser, RefusalsQuoteTheWordAndTheValueAsEveryCommandDoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"call", "wrong number of arguments for \"call\""},
        {"KEY", "wrong number of arguments for \"key\""},
        {"get", "wrong number of arguments for \"get\""},
        {"set T1.Text \"15/4", "bad value \"\"\"15/4\": unterminated text"},
        {"type \"a b", "bad value \"\"\"a b\": unterminated text"},
        {"save T1 \"\"", "a file name cannot be empty"},
    };
    for (const auto& [line, refusal] : cases) EXPECT_EQ(Refusal(line), refusal) << line;
}

// A quoted name is the text inside the quotes: the only way to name a file with a space.
TEST(ScriptParser, AQuotedFileNameIsTheTextInsideTheQuotes) {
    const std::pair<const char*, const char*> cases[] = {
        {"save T1 \"sp ace.bag\"", "sp ace.bag"},
        {"load T1 \"say \"\"hi\"\".bag\"", "say \"hi\".bag"},
        {"save T1 plain.bag", "plain.bag"},
    };
    for (const auto& [line, name] : cases) {
        const Command c = ParseCommand(line);
        EXPECT_EQ(c.text, name) << line;
    }
}

TEST(ScriptParser, AnEmbeddedNulIsShownNotCutAt) {
    const std::string message = Refusal(std::string("frob\0nicate T1", 14));
    EXPECT_EQ(message, "unknown command \"frob\\x00nicate\"");
    EXPECT_EQ(Refusal(std::string("set T1.Dia 12\0", 14)), "bad value \"12\\x00\": unexpected text after the value");
}

}  // namespace
}  // namespace tarvik::host
