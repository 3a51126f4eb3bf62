// The in-memory property bag: what it keeps, its text form, and its files.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/font.hpp>

namespace tarvik::bag {
namespace {

using ::testing::HasSubstr;

TEST(MemoryBag, KeepsEveryKeyInTheOrderWrittenDefaultsIncluded) {
    MemoryBag bag;
    bag.WriteProperty("Formato", int32_t{0}, int32_t{0});
    bag.WriteProperty("Separador", "/", "/");
    bag.WriteProperty("DigitosAño", int32_t{4}, int32_t{4});
    bag.WriteProperty("formato", int32_t{1}, int32_t{0});  // replaces in place
    ASSERT_EQ(bag.Entries().size(), 3u);
    EXPECT_EQ(bag.Entries()[0].first, "Formato");
    EXPECT_EQ(bag.Entries()[0].second, Variant(int32_t{1}));
    EXPECT_EQ(bag.Entries()[2].first, "DigitosAño");

    EXPECT_EQ(bag.ReadProperty("SEPARADOR", "-"), Variant("/"));
    EXPECT_EQ(bag.ReadProperty("Alignment", int32_t{2}), Variant(int32_t{2}));
}

TEST(MemoryBag, TextRoundTrips) {
    MemoryBag bag;
    bag.Set("Text", "15/4/1998");
    bag.Set("DigitosAño", int16_t{4});
    bag.Set("ForeColor", int32_t{-2147483640});
    bag.Set("AutoSize", false);
    bag.Set("Font", ObjectRef(MakeFont({"Arial", 9.5, true})));
    bag.Set("Hoy", Date{35900});
    bag.Set("Nota", "a = \"b\"");
    const std::string text = BagText(bag);
    EXPECT_EQ(text, "Text = \"15/4/1998\"\n"
                    "DigitosAño = 4\n"
                    "ForeColor = -2147483640\n"
                    "AutoSize = False\n"
                    "Font = Font(\"Arial\", 9.5, Bold)\n"
                    "Hoy = #1998-04-15#\n"
                    "Nota = \"a = \"\"b\"\"\"\n");
    EXPECT_EQ(BagText(ParseBag(text)), text);
}

TEST(MemoryBag, ParseSkipsBlankAndCommentLinesAndCarriageReturns) {
    const MemoryBag bag = ParseBag("\xEF\xBB\xBF# saved\r\n\r\n  Dia = 5\r\n\t\nMes = &H3\n");
    ASSERT_EQ(bag.Entries().size(), 2u);
    EXPECT_EQ(bag.Entries()[0].second, Variant(int16_t{5}));
    EXPECT_EQ(bag.Entries()[1].second, Variant(int32_t{3}));
}

TEST(MemoryBag, ParseNamesTheFaultyLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"Dia = 5\nMes 3\n", 2, "line 2: expected KEY = VALUE"},
        {"Dia = 5\n\nMes =3\n", 3, "line 3: expected KEY = VALUE"},
        {" = 5\n", 1, "line 1: expected KEY = VALUE"},
        {"Mi Dia = 5\n", 1, "line 1: expected KEY = VALUE"},
        {"# c\nDia = \"5\nMes = 1", 2, "line 2: unterminated text"},
        {"A = 1\nB = 2\nC = #1998-02-30#\n", 3, "line 3: not a valid date: #1998-02-30#"},
        {"A = \n", 1, "line 1: expected a value"},
        // A second mark would hide the key behind it, which then would never be read.
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "Dia = 5\n",
         1, "line 1: unexpected byte-order mark"},
        {"Dia = 5\n\xEF\xBB\xBFMes = 3\n", 2, "line 2: unexpected byte-order mark"},
        // Texts are read by the scripts' rule: UTF-8 only.
        {"Separador = \"\xFF\xFE\"\n", 1, "line 1: a text must be UTF-8"},
        {"Dia = 5\nText = \"\xED\xA0\x80\"\n", 2, "line 2: a text must be UTF-8"},
        {"Separador = \"\xC0\xAF\"\n", 1, "line 1: a text must be UTF-8"},
        {"Font = Font(\"MS \xFF\", 8.25)\n", 1, "line 1: a text must be UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            ParseBag(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const BagFormatError& e) {
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

TEST(MemoryBag, ATextGoesOnOverLinesUntilItsQuotesClose) {
    // Doubled quotes on the middle lines keep the text open; the line after the text counts on.
    const char* text = "Nota = \"one\n"
                       "\"\"two\"\" and \"\"\n"
                       "three\"\n"
                       "Dia = 5\n"
                       "bad\n";
    try {
        ParseBag(text);
        ADD_FAILURE();
    } catch (const BagFormatError& e) {
        EXPECT_EQ(e.line, 5);
    }
    MemoryBag bag = ParseBag(std::string_view(text, std::strlen(text) - 4));
    EXPECT_EQ(bag.ReadProperty("Nota", ""), Variant("one\n\"two\" and \"\nthree"));
    EXPECT_EQ(bag.ReadProperty("Dia", ""), Variant(int16_t{5}));
}

// The bag finds a key under every spelling the dispatch names match, and under no other.
TEST(MemoryBag, FindsAKeyExactlyAsNamesCompare) {
    const std::pair<const char*, const char*> pairs[] = {
        {"DigitosAño", "DIGITOSAÑO"}, {"digitosaño", "DigitosAÑo"}, {"Dia", "dIA"}, {"Dia", "Día"},
        {"A\x91", "A\xB1"},           {"\xC3\x91", "\xC3\xB1"},     {"ñ", "n"},     {"Mes", "Mes "},
    };
    for (const auto& [written, read] : pairs) {
        MemoryBag bag;
        bag.Set(written, int16_t{1});
        const bool found = bag.ReadProperty(read, Variant()) == Variant(int16_t{1});
        EXPECT_EQ(found, conv::NamesEqual(written, read)) << written << " / " << read;
        bag.Set(read, int16_t{2});
        EXPECT_EQ(bag.Entries().size(), found ? 1u : 2u) << written << " / " << read;
    }
}

class BagFileTest : public ::testing::Test {
protected:
    BagFileTest() : dir(std::filesystem::temp_directory_path() / ("tarvik_bag_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
    }
    ~BagFileTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(BagFileTest, WritesThroughATemporaryFileAndReadsBack) {
    MemoryBag bag;
    bag.Set("Separador", "-");
    const auto path = dir / "t1.bag";
    WriteBagFile(path, bag);
    bag.Set("Separador", ".");
    WriteBagFile(path, bag);  // replaces the file
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    EXPECT_EQ(ReadBagFile(path).ReadProperty("Separador", ""), Variant("."));
}

TEST_F(BagFileTest, ReadingFailsClearly) {
    try {
        ReadBagFile(dir / "missing.bag");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("missing.bag"));
    }
    EXPECT_THROW(ReadBagFile(dir), std::runtime_error);

    std::ofstream(dir / "bad.bag") << "Dia = 5\nnonsense\n";
    try {
        ReadBagFile(dir / "bad.bag");
        ADD_FAILURE();
    } catch (const BagFormatError& e) {
        EXPECT_EQ(e.line, 2);
        EXPECT_EQ(e.detail, "expected KEY = VALUE");
    }
}

}  // namespace
}  // namespace tarvik::bag
