// The value literals of scripts and bag files: what each reads as, how each is
// printed, and the texts that are not values.
#include <string>

#include <gtest/gtest.h>

#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/font.hpp>

namespace tarvik::bag {
namespace {

struct Literal {
    const char* text;
    Variant value;
    const char* printed;  // null: printed as written
};

class ValueLiteralTest : public ::testing::TestWithParam<Literal> {};

TEST_P(ValueLiteralTest, ReadsAndPrintsBack) {
    const Literal& c = GetParam();
    const Variant v = ParseValue(c.text);
    EXPECT_EQ(v.type(), c.value.type()) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(PrintValue(v), c.printed ? c.printed : c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ValueLiteralTest,
    ::testing::Values(Literal{"15", Variant(int16_t{15}), nullptr}, Literal{"-3", Variant(int16_t{-3}), nullptr},
                      Literal{"32767", Variant(int16_t{32767}), nullptr},
                      Literal{"-32768", Variant(int16_t{-32768}), nullptr},
                      Literal{"32768", Variant(int32_t{32768}), nullptr},
                      Literal{"-2147483648", Variant(int32_t{-2147483647 - 1}), nullptr},
                      Literal{"&H80000008", Variant(int32_t{-2147483640}), "-2147483640"},
                      Literal{"&HFF", Variant(int32_t{255}), "255"}, Literal{"&hff", Variant(int32_t{255}), "255"},
                      Literal{"2.5", Variant(2.5), nullptr}, Literal{"-0.5", Variant(-0.5), nullptr},
                      Literal{"1e3", Variant(1000.0), "1000"}, Literal{"  7  ", Variant(int16_t{7}), "7"},
                      Literal{"\"texto\"", Variant("texto"), nullptr}, Literal{"\"\"", Variant(""), nullptr},
                      Literal{"\"di\"\"jo\"", Variant("di\"jo"), nullptr},
                      Literal{"\"Año = 5\"", Variant("Año = 5"), nullptr}, Literal{"True", Variant(true), nullptr},
                      Literal{"false", Variant(false), "False"}, Literal{"Empty", Variant(), nullptr},
                      Literal{"Missing", Variant::Missing(), nullptr}, Literal{"Null", Variant::Null(), nullptr}),
    [](const ::testing::TestParamInfo<Literal>& info) {
        std::string name = "Literal" + std::to_string(info.index) + "_";
        for (const char c : std::string_view(info.param.text)) {
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) name += c;
        }
        return name;
    });

TEST(ValueText, DatesReadYearMonthDayWhateverTheLocale) {
    const Variant v = ParseValue("#1998-04-15#");
    ASSERT_NE(v.get_if<Date>(), nullptr);
    EXPECT_EQ(*v.get_if<Date>(), conv::DateSerial(1998, 4, 15));
    EXPECT_EQ(PrintValue(v), "#1998-04-15#");
    EXPECT_EQ(PrintValue(ParseValue("#2000-2-29#")), "#2000-02-29#");
    EXPECT_EQ(PrintValue(ParseValue("#0100-01-01#")), "#0100-01-01#");
    EXPECT_EQ(PrintValue(ParseValue("#9999-12-31#")), "#9999-12-31#");
}

TEST(ValueText, FontsAreNewObjectsWithTheirStyles) {
    const Variant a = ParseValue("Font(\"Arial\", 12, bold, Italic)");
    const Variant b = ParseValue("Font(\"Arial\", 12, Bold, Italic)");
    ASSERT_NE(a.object(), nullptr);
    EXPECT_NE(*a.object(), *b.object());
    const auto* font = dynamic_cast<const Font*>(a.object()->get());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Description(), (FontDescription{"Arial", 12, true, true, false, false}));
    EXPECT_EQ(PrintValue(a), "Font(\"Arial\", 12, Bold, Italic)");
    EXPECT_EQ(PrintValue(ParseValue("Font( \"MS Sans Serif\" ,8.25 ,Underline,Strikethrough )")),
              "Font(\"MS Sans Serif\", 8.25, Underline, Strikethrough)");
    EXPECT_EQ(PrintValue(Variant(ObjectRef(MakeFont()))), "Font(\"MS Sans Serif\", 8.25)");
}

TEST(ValueText, PrintsNumbersInTheirShortestForm) {
    EXPECT_EQ(PrintValue(Variant(457.5f)), "457.5");
    EXPECT_EQ(PrintValue(Variant(0.1f)), "0.1");
    EXPECT_EQ(PrintValue(Variant(1965.0f)), "1965");
    // A whole double prints as an integer, and so reads back as one.
    EXPECT_EQ(PrintValue(Variant(2.0)), "2");
    EXPECT_EQ(ParseValue(PrintValue(Variant(2.0))).type(), Variant::Type::I2);
    const double third = 1.0 / 3;
    EXPECT_EQ(ParseValue(PrintValue(Variant(third))), Variant(third));
}

TEST(ValueText, PrintsOtherObjectsByKind) {
    struct Menu final : Object {
        std::string_view TypeName() const override { return "Menu"; }
    };
    EXPECT_EQ(PrintValue(Variant(ObjectRef(std::make_shared<Menu>()))), "Object");
    EXPECT_EQ(PrintValue(Variant(ObjectRef())), "Nothing");
    EXPECT_EQ(PrintValue(Variant(Date{0})), "#1899-12-30#");
}

TEST(ValueText, RejectsWhatIsNotAValue) {
    const char* bad[] = {
        "",
        "   ",
        "abc",
        "\"open",
        "\"a\" b",
        "2147483648",
        "-2147483649",
        "&H",
        "&H123456789",
        "&O17",
        "1.",
        ".5",
        "1e",
        "--1",
        "#1998-02-29#",
        "#1998-13-01#",
        "#0099-01-01#",
        "#1998-4#",
        "#98-04-15",
        "Font(\"A\")",
        "Font(A, 8)",
        "Font(\"A\", 8, Heavy)",
        "Font(\"A\", 0)",
        "Font(\"A\", 8",
        "Object",
        "True False",
    };
    for (const char* text : bad) EXPECT_THROW(ParseValue(text), ValueSyntaxError) << text;
}

}  // namespace
}  // namespace tarvik::bag
