// The demo's text layout: the log's and the message box's rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_log.hpp"
#include "demo_text.hpp"

namespace tarvik::demo {
namespace {

using ::testing::ElementsAre;

std::string Joined(const std::vector<std::string>& rows, const std::string& between) {
    std::string out;
    for (const std::string& row : rows) out += (out.empty() ? "" : between) + row;
    return out;
}

TEST(DemoWrap, BreaksAfterACommaElseAtASpaceElseInAWord) {
    EXPECT_THAT(Wrap("KeyDown KeyCode=53 Shift=0, KeyPress KeyAscii=53", 30, 4),
                ElementsAre("KeyDown KeyCode=53 Shift=0,", "    KeyPress KeyAscii=53"));
    EXPECT_THAT(Wrap("una dos tres", 9), ElementsAre("una dos", "tres"));
    EXPECT_THAT(Wrap("abcdefghij", 4), ElementsAre("abcd", "efgh", "ij"));
    EXPECT_THAT(Wrap("", 10), ElementsAre(""));
}

TEST(DemoWrap, CountsCharactersNotBytes) {
    EXPECT_THAT(Wrap("El día no es válido", 12), ElementsAre("El día no es", "válido"));
}

TEST(DemoWrap, StartsANewRowAtEachLineFeed) {
    EXPECT_THAT(Wrap("Not saved to a.bags:\ncannot write it\r\n\nend", 40),
                ElementsAre("Not saved to a.bags:", "cannot write it", "", "end"));
}

// Each row was found by measuring and erasing the whole rest of the text: a
// 3 MB line took half a minute to show.
TEST(DemoWrap, AHugeTextWrapsWhole) {
    std::string words;
    while (words.size() < 3'000'000) words += "palabra ";
    words.pop_back();
    const std::vector<std::string> rows = Wrap(words, 70);
    for (const std::string& row : rows) ASSERT_LE(Cells(row), 70);
    EXPECT_EQ(Joined(rows, " "), words);

    const std::string word(3'000'000, 'x');
    const std::vector<std::string> pieces = Wrap(word, 70, 4);
    EXPECT_EQ(pieces.size(), (word.size() - 70 + 65) / 66 + 1);
    std::string whole;
    for (const std::string& piece : pieces) whole += piece.substr(whole.empty() ? 0 : 4);
    EXPECT_EQ(whole, word);
}

TEST(DemoWrap, InRowsCutsWhatDoesNotFitAndSaysSo) {
    EXPECT_THAT(WrapInRows("uno dos tres cuatro", 8, 2), ElementsAre("uno dos", "tres" + std::string(kCutMark)));
    EXPECT_THAT(WrapInRows("uno dos", 8, 2), ElementsAre("uno dos"));
    const std::vector<std::string> rows = WrapInRows(std::string(3'000'000, 'x'), 70, 20);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.back(), std::string(69, 'x') + std::string(kCutMark));
}

TEST(DemoLog, AHugeNoticeKeepsItsBeginning) {
    EventLog log;
    log.Begin("^O load");
    log.Add("", "MsgBox \"" + std::string(3'000'000, 'x') + "\"");
    log.Add("Fecha", "Change");
    const std::vector<std::string> tail = log.Tail(100, 80);
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.front().substr(0, 18), "[^O load] MsgBox \"");
    EXPECT_THAT(tail.back(), ::testing::EndsWith(std::string(kCutMark)));
    EXPECT_LT(tail.size(), 100u);
}

}  // namespace
}  // namespace tarvik::demo
