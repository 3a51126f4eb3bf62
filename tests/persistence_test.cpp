// The control's design-time settings in the property bag: the first settings
// of a newly placed control, reading a bag back (in memory and from a file),
// storing it, and the change notices that both send.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/bag/value_text.hpp>
#include "control_fixture.hpp"

namespace tarvik::testing {
namespace {

using bag::MemoryBag;

// A value with its type, as a failure message should show it.
std::string Typed(const Variant& v) { return std::string(TypeNameOf(v.type())) + " " + bag::PrintValue(v); }

// A bag that remembers every read and write with its default.
class RecordingBag : public platform::PropertyBag {
public:
    struct Access {
        std::string key, value, defaultValue;
    };
    std::vector<Access> reads, writes;
    std::vector<Variant> writtenValues, writtenDefaults;
    MemoryBag stored;
    std::function<void(std::string_view key)> afterWrite;

    Variant ReadProperty(std::string_view key, const Variant& defaultValue) override {
        reads.push_back({std::string(key), "", Typed(defaultValue)});
        return stored.ReadProperty(key, defaultValue);
    }
    void WriteProperty(std::string_view key, const Variant& value, const Variant& defaultValue) override {
        writes.push_back({std::string(key), Typed(value), Typed(defaultValue)});
        writtenValues.push_back(value);
        writtenDefaults.push_back(defaultValue);
        if (afterWrite) afterWrite(key);
    }
};

MemoryBag Without(const MemoryBag& bag, const std::vector<std::string_view>& keys) {
    MemoryBag out;
    for (const auto& [key, value] : bag.Entries()) {
        bool drop = false;
        for (const std::string_view k : keys) drop = drop || key == k;
        if (!drop) out.Set(key, value);
    }
    return out;
}

MemoryBag BagOf(std::initializer_list<std::pair<std::string_view, Variant>> entries) {
    MemoryBag bag;
    for (const auto& [key, value] : entries) bag.Set(key, value);
    return bag;
}

class PersistenceTest : public ControlTest {
protected:
    ~PersistenceTest() override {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    // A control built from its design on a new site, before InitNew or Load.
    Tarvik& Build(const std::string& name) {
        built_.push_back(std::make_unique<Tarvik>(form.AddSite(name)));
        return *built_.back();
    }

    // A folder of this test's own for bag files.
    std::filesystem::path Folder() {
        if (folder_.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "_" + info->name();
            for (char& c : name)
                if (c == '/') c = '_';
            folder_ = std::filesystem::path(::testing::TempDir()) / ("tarvik_" + name);
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directories(folder_);
        }
        return folder_;
    }

    // Every setting a host can read without side effects, and the date in the boxes.
    std::string Settings(Tarvik& t, const std::string& name) {
        const FontDescription& f = t.Font()->Description();
        std::ostringstream s;
        s << "boxes=" << Boxes(name) << " Formato=" << t.Formato() << " DigitosDiaMes=" << t.DigitosDiaMes()
          << " DigitosAño=" << t.DigitosAño() << " Separador=" << t.Separador() << " Alignment=" << t.Alignment()
          << " AlignmentV=" << t.AlignmentV() << " AutoSize=" << t.AutoSize() << " Appearance=" << t.Appearance()
          << " BorderStyle=" << t.BorderStyle() << " BackColor=" << t.BackColor() << " ForeColor=" << t.ForeColor()
          << " Enabled=" << t.Enabled() << " Locked=" << t.Locked() << " SelFocus=" << t.SelFocus()
          << " Font=" << f.name << "," << f.size << "," << f.bold << f.italic << f.underline << f.strikethrough;
        return s.str();
    }

    // The geometry and states of surface, frame, boxes and labels.
    std::string Geometry(const std::string& name) {
        const script::ControlView v = View(Site(name));
        std::ostringstream s;
        s << v.width << "x" << v.height << " scale=" << v.scaleWidth << " border=" << v.borderStyle
          << " enabled=" << v.enabled;
        for (const auto* e : {&v.picture1, &v.text1, &v.text2, &v.text3, &v.label1, &v.label2})
            s << " | " << e->left << "," << e->top << "," << e->width << "x" << e->height << " \"" << e->text
              << "\" locked=" << e->locked << " border=" << e->borderStyle << " back=" << e->backColor;
        return s.str();
    }

    std::vector<std::string> Notices() const { return recorder.Only("PropertyChanged"); }
    std::vector<std::string> NoticesAndMessages() const {
        std::vector<std::string> out;
        for (const auto& l : recorder.lines)
            if (l.starts_with("PropertyChanged") || l.starts_with("MsgBox")) out.push_back(l);
        return out;
    }

    static std::vector<std::string> Prefixed(const std::string& name, std::initializer_list<const char*> props) {
        std::vector<std::string> out;
        for (const char* p : props) out.push_back("PropertyChanged " + name + "." + p);
        return out;
    }

    // Every setting away from its default, the date 7 December 2005.
    static void SetEverything(Tarvik& t, int32_t digitosAño) {
        t.SetFormato(tvAmericano);
        t.SetSeparador("-");
        t.SetText(Variant(conv::DateSerial(2005, 12, 7)));
        t.SetDigitosDiaMes(Dos);
        t.SetDigitosAño(digitosAño);
        t.SetBorderStyle(Ninguno);
        t.SetAlignment(vbCenter);
        t.SetFont(MakeFont({.name = "Arial", .size = 12, .bold = true}));
        t.SetForeColor(0x000000FF);
        t.SetEnabled(kFalse);
        t.SetLocked(kTrue);
        t.SetBackColor(0x00C0C0C0);
        t.SetSelFocus(kFalse);
        t.SetAlignmentV(tvBottom);
        t.SetAutoSize(kTrue);
        t.SetAppearance(tvFlat);
    }

    // What reading a bag of every key sends, in order: the Text step's own Mes and
    // Dia writes, nothing for the four keys stored straight.
    static std::vector<std::string> FullReadNotices(const std::string& name) {
        return Prefixed(name,
                        {"Separador", "Formato", "Mes", "Dia", "Text", "Dia", "Mes", "Año", "BorderStyle", "Alignment",
                         "Font", "ForeColor", "Enabled", "Locked", "BackColor", "AlignmentV", "Appearance"});
    }

private:
    std::vector<std::unique_ptr<Tarvik>> built_;
    std::filesystem::path folder_;
};

// ---- InitProperties

TEST_F(PersistenceTest, InitPropertiesSetsTheDefaultsThroughSettersOnlyWhereItMust) {
    conv::CurrentSettings().fixedToday = conv::DateSerial(2003, 11, 9);
    Tarvik& t = Build("T1");
    const FontRef design = Site().UserControl().Font();

    Site().InitNew();

    EXPECT_EQ(Notices(),
              Prefixed("T1", {"Formato", "Separador", "Mes", "Dia", "Text", "Locked", "BackColor", "Appearance"}));
    EXPECT_EQ(Settings(t, "T1"),
              "boxes=9|11|2003 Formato=0 DigitosDiaMes=1 DigitosAño=4 Separador=/ Alignment=0 AlignmentV=0 "
              "AutoSize=0 Appearance=1 BorderStyle=1 BackColor=16777215 ForeColor=-2147483640 Enabled=-1 "
              "Locked=0 SelFocus=-1 Font=MS Sans Serif,8.25,0000");
    // The design font stays, the very object the constituents were built with.
    EXPECT_EQ(t.Font(), design);
    EXPECT_EQ(Site().Text1().Get("Font").object()->get(), design.get());
    // The whole layout reflects the border and appearance applied last.
    const script::ControlView v = View(Site());
    EXPECT_EQ(v.borderStyle, 1);
    EXPECT_EQ(v.picture1.left, 30);
    EXPECT_EQ(v.text1.top, -30);
}

// ---- ReadProperties: defaults and the order of reading

TEST_F(PersistenceTest, EmptyBagGivesEveryDefaultAndTheAmbientFont) {
    conv::CurrentSettings().fixedToday = conv::DateSerial(2003, 11, 9);
    Tarvik& t = Build("T1");
    const FontRef design = Site().UserControl().Font();
    MemoryBag empty;

    Site().Load(empty);

    EXPECT_EQ(Settings(t, "T1"),
              "boxes=9|11|2003 Formato=0 DigitosDiaMes=1 DigitosAño=4 Separador=/ Alignment=0 AlignmentV=0 "
              "AutoSize=0 Appearance=1 BorderStyle=1 BackColor=16777215 ForeColor=-2147483640 Enabled=-1 "
              "Locked=0 SelFocus=-1 Font=MS Sans Serif,8.25,0000");
    EXPECT_NE(t.Font(), design);
    EXPECT_EQ(t.Font()->Description(), form.AmbientFont()->Description());
    for (platform::Constituent* c : Site().UserControl().Controls()) {
        if (c->TypeName() == "PictureBox") continue;
        EXPECT_EQ(c->Get("Font").object()->get(), t.Font().get()) << c->Name();
    }
    EXPECT_TRUE(recorder.Only("Unhandled").empty());
    EXPECT_TRUE(recorder.Only("MsgBox").empty());
}

TEST_F(PersistenceTest, ReadAsksForTheKeysInOrderWithTheirReadDefaults) {
    conv::CurrentSettings().fixedToday = conv::DateSerial(2003, 11, 9);
    Build("T1");
    RecordingBag bag;

    Site().Load(bag);

    // The part keys default to what the Text step has just left in the boxes.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"DigitosDiaMes", "Integer 1"},
        {"DigitosAño", "Integer 4"},
        {"Separador", "String \"/\""},
        {"Formato", "Integer 0"},
        {"Text", "Date #2003-11-09#"},
        {"Dia", "String \"9\""},
        {"Mes", "String \"11\""},
        {"Año", "String \"2003\""},
        {"BorderStyle", "Integer 1"},
        {"Alignment", "Long 0"},
        {"Font", "Object Font(\"MS Sans Serif\", 8.25)"},
        {"ForeColor", "Long -2147483640"},
        {"Enabled", "Boolean True"},
        {"Locked", "Integer 0"},
        {"BackColor", "Long 16777215"},
        {"SelFocus", "Boolean True"},
        {"AlignmentV", "Integer 0"},
        {"AutoSize", "Integer 0"},
        {"Appearance", "Integer 1"},
    };
    ASSERT_EQ(bag.reads.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bag.reads[i].key, expected[i].first) << i;
        EXPECT_EQ(bag.reads[i].defaultValue, expected[i].second) << expected[i].first;
    }
}

TEST_F(PersistenceTest, FullBagSendsOneNoticePerSetterAndNoneForTheKeysStoredStraight) {
    Place("T1");
    MemoryBag bag;
    Site("T1").Save(bag);
    recorder.Clear();

    Load(bag, "T2");

    EXPECT_EQ(Notices(), FullReadNotices("T2"));
    EXPECT_TRUE(recorder.Only("MsgBox").empty());
}

TEST_F(PersistenceTest, DigitCountsSelFocusAndAutoSizeAreStoredWithoutTheirSetters) {
    struct Case {
        MemoryBag bag;
        const char* boxes;
        int32_t digitosDiaMes, digitosAño;
        int16_t selFocus, autoSize;
    };
    const Case cases[] = {
        {BagOf({{"DigitosDiaMes", Variant(int16_t{2})},
                {"DigitosAño", Variant(int16_t{2})},
                {"SelFocus", Variant(false)},
                {"AutoSize", Variant(true)}}),
         "15|04|98", 2, 2, kFalse, kTrue},
        // Values that the setters would refuse are taken as they stand.
        {BagOf({{"DigitosDiaMes", Variant(int16_t{3})},
                {"SelFocus", Variant(int16_t{5})},
                {"AutoSize", Variant(int32_t{7})}}),
         "015|004|1998", 3, 4, kTrue, kTrue},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(++n);
        SCOPED_TRACE(name);
        recorder.Clear();
        MemoryBag bag = c.bag;
        Tarvik& t = Load(bag, name);

        EXPECT_EQ(Boxes(name), c.boxes);
        EXPECT_EQ(t.DigitosDiaMes(), c.digitosDiaMes);
        EXPECT_EQ(t.DigitosAño(), c.digitosAño);
        EXPECT_EQ(t.SelFocus(), c.selFocus);
        EXPECT_EQ(t.AutoSize(), c.autoSize);
        EXPECT_EQ(Notices(), FullReadNotices(name));
        // AutoSize was in force for the final layout: the frame fits the row exactly.
        const script::ControlView v = View(Site(name));
        EXPECT_EQ(v.picture1.height, v.text1.height);
    }
}

// ---- Round trip

struct RoundTrip {
    conv::DateOrder order;
    int32_t digitosAño;
};

class RoundTripTest : public PersistenceTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, WriteThenReadRestoresEverySettingInMemoryAndThroughAFile) {
    conv::CurrentSettings().order = GetParam().order;
    Tarvik& original = Place("T1");
    SetEverything(original, GetParam().digitosAño);
    MemoryBag bag;
    Site("T1").Save(bag);

    const std::filesystem::path file = Folder() / "T1.bag";
    bag::WriteBagFile(file, bag);
    MemoryBag fromFile = bag::ReadBagFile(file);
    recorder.Clear();
    Tarvik& inMemory = Load(bag, "T2");
    Tarvik& onDisk = Load(fromFile, "T3");

    const std::string expected = Settings(original, "T1");
    EXPECT_EQ(Settings(inMemory, "T2"), expected);
    EXPECT_EQ(Settings(onDisk, "T3"), expected);
    EXPECT_EQ(Geometry("T2"), Geometry("T1"));
    EXPECT_EQ(Geometry("T3"), Geometry("T1"));
    EXPECT_TRUE(recorder.Only("MsgBox").empty());
    EXPECT_TRUE(recorder.Only("Unhandled").empty());

    // Saved again, the restored control writes the same bag; nothing is left beside the file.
    MemoryBag again;
    Site("T3").Save(again);
    EXPECT_EQ(bag::BagText(again), bag::BagText(bag));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"T1.bag"});
}

std::string RoundTripName(const ::testing::TestParamInfo<RoundTrip>& info) {
    static constexpr std::array<const char*, 3> kOrder{"dmy", "mdy", "ymd"};
    return std::string(kOrder[static_cast<std::size_t>(info.param.order)]) +
           (info.param.digitosAño == tvFyy ? "_yy" : "_yyyy");
}

INSTANTIATE_TEST_SUITE_P(Locales, RoundTripTest,
                         ::testing::Values(RoundTrip{conv::DateOrder::DayMonthYear, tvFyy},
                                           RoundTrip{conv::DateOrder::DayMonthYear, tvFyyyy},
                                           RoundTrip{conv::DateOrder::MonthDayYear, tvFyy},
                                           RoundTrip{conv::DateOrder::MonthDayYear, tvFyyyy},
                                           RoundTrip{conv::DateOrder::YearMonthDay, tvFyy},
                                           RoundTrip{conv::DateOrder::YearMonthDay, tvFyyyy}),
                         RoundTripName);

// ---- Keys missing or refused

TEST_F(PersistenceTest, MissingDateKeysFallBackToTheReadingDayOrToWhatTextLeftInTheBox) {
    Tarvik& saved = Place("T0");
    saved.SetText(Variant(conv::DateSerial(2005, 12, 7)));
    MemoryBag bag;
    Site("T0").Save(bag);
    conv::CurrentSettings().fixedToday = conv::DateSerial(2001, 9, 3);

    struct Case {
        std::vector<std::string_view> missing;
        const char* boxes;
    };
    const Case cases[] = {
        {{"Text"}, "7|12|2005"},
        {{"Dia"}, "7|12|2005"},
        {{"Mes"}, "7|12|2005"},
        {{"Año"}, "7|12|2005"},
        {{"Dia", "Mes", "Año"}, "7|12|2005"},
        {{"Text", "Dia"}, "3|12|2005"},
        {{"Text", "Mes"}, "7|9|2005"},
        {{"Text", "Año"}, "7|12|2001"},
        {{"Text", "Dia", "Mes", "Año"}, "3|9|2001"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(++n);
        std::string missing;
        for (const std::string_view k : c.missing) missing += std::string(k) + " ";
        SCOPED_TRACE("without " + missing);
        MemoryBag partial = Without(bag, c.missing);
        recorder.Clear();
        Load(partial, name);
        EXPECT_EQ(Boxes(name), c.boxes);
        EXPECT_TRUE(recorder.Only("MsgBox").empty());
    }
}

TEST_F(PersistenceTest, StoredTextThatIsNoDateIsIgnoredAndTheBoxesKeepTheirDesignTexts) {
    int n = 0;
    for (const char* text : {"31/2/1998", "abc", ""}) {
        const std::string name = "T" + std::to_string(++n);
        SCOPED_TRACE(text);
        recorder.Clear();
        MemoryBag bag = BagOf({{"Text", Variant(text)}});
        Load(bag, name);
        EXPECT_EQ(Boxes(name), "1|1|1998");
        const auto notices = Notices();
        EXPECT_EQ(std::count(notices.begin(), notices.end(), "PropertyChanged " + name + ".Text"), 0);
        EXPECT_TRUE(recorder.Only("MsgBox").empty());
    }
}

TEST_F(PersistenceTest, StoredPartThatItsSetterRefusesShowsTheMessageAndTheReadGoesOn) {
    struct Case {
        const char* key;
        int16_t value;
        std::vector<const char*> between;  // from after the Text step up to BorderStyle
    };
    const Case cases[] = {
        {"Dia", 31, {"MsgBox El valor máximo para el día es 30", "Dia", "Mes", "Año"}},
        {"Dia", 0, {"MsgBox El valor máximo para el día es 30", "Dia", "Mes", "Año"}},
        {"Mes", 13, {"Dia", "MsgBox El número de mes no es válido", "Año"}},
        {"Mes", 0, {"Dia", "MsgBox El número de mes no es válido", "Año"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(++n);
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        recorder.Clear();
        MemoryBag bag = BagOf(
            {{"Text", Variant("15/4/1998")}, {c.key, Variant(c.value)}, {"BackColor", Variant(int32_t{0x00C0C0C0})}});
        Tarvik& t = Load(bag, name);

        EXPECT_EQ(Boxes(name), "15|4|1998");
        EXPECT_EQ(t.BackColor(), 0x00C0C0C0);
        std::vector<std::string> expected{"PropertyChanged " + name + ".Text"};
        for (const char* line : c.between)
            expected.push_back(std::string(line).starts_with("MsgBox") ? std::string(line)
                                                                       : "PropertyChanged " + name + "." + line);
        expected.push_back("PropertyChanged " + name + ".BorderStyle");
        const auto all = NoticesAndMessages();
        const auto from = std::find(all.begin(), all.end(), expected.front());
        const auto to = std::find(all.begin(), all.end(), expected.back());
        ASSERT_TRUE(from != all.end() && to != all.end());
        EXPECT_EQ(std::vector<std::string>(from, to + 1), expected);
    }
}

TEST_F(PersistenceTest, StoredAlignmentOutsideZeroToTwoIsIgnored) {
    int n = 0;
    for (const int32_t alignment : {5, -1, 3}) {
        const std::string name = "T" + std::to_string(++n);
        SCOPED_TRACE(alignment);
        recorder.Clear();
        MemoryBag bag = BagOf({{"Alignment", Variant(alignment)}, {"ForeColor", Variant(int32_t{0xFF})}});
        Tarvik& t = Load(bag, name);
        EXPECT_EQ(t.Alignment(), 0);
        EXPECT_EQ(t.ForeColor(), 0xFF);
        EXPECT_EQ(View(Site(name)).text1.left, 15);
        const auto notices = Notices();
        EXPECT_EQ(std::count(notices.begin(), notices.end(), "PropertyChanged " + name + ".Alignment"), 0);
        EXPECT_TRUE(recorder.Only("Unhandled").empty());
    }
}

// The keys in the order the read handler asks for them.
constexpr std::array<std::string_view, 19> kReadOrder = {
    "DigitosDiaMes", "DigitosAño",  "Separador",  "Formato",  "Text",      "Dia",     "Mes",
    "Año",           "BorderStyle", "Alignment",  "Font",     "ForeColor", "Enabled", "Locked",
    "BackColor",     "SelFocus",    "AlignmentV", "AutoSize", "Appearance"};

// The bag's keys read before `key`, as a bag that ends there.
MemoryBag Before(const MemoryBag& bag, std::string_view key) {
    std::vector<std::string_view> later(std::find(kReadOrder.begin(), kReadOrder.end(), key), kReadOrder.end());
    return Without(bag, later);
}

// A key that cannot be taken ends the reading of the bag; that key and every later
// one get their read defaults, as if the bag ended before it: nothing stays at zero.
TEST_F(PersistenceTest, StoredValueOfTheWrongTypeEndsTheReadAndTheRestTakeTheirDefaults) {
    Tarvik& saved = Place("T0");
    SetEverything(saved, tvFyy);
    MemoryBag full;
    Site("T0").Save(full);

    struct Case {
        const char* key;
        Variant value;
        int32_t error;
    };
    const Case cases[] = {
        {"DigitosDiaMes", Variant("abc"), kTypeMismatch},
        {"Formato", Variant("abc"), kTypeMismatch},
        {"BackColor", Variant("abc"), kTypeMismatch},
        {"Dia", Variant("abc"), kTypeMismatch},
        {"Mes", Variant(int32_t{40000}), kOverflow},
        {"BorderStyle", Variant(1e300), kOverflow},
        {"Font", Variant(int16_t{5}), kTypeMismatch},
        {"Enabled", Variant("quizá"), kTypeMismatch},
        {"AutoSize", Variant(ObjectRef(MakeFont())), kTypeMismatch},
        {"Appearance", Variant("abc"), kTypeMismatch},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string name = "T" + std::to_string(++n);
        const std::string ended = "E" + std::to_string(n);
        MemoryBag bag = full;
        bag.Set(c.key, c.value);
        recorder.Clear();
        Tarvik& t = Load(bag, name);

        EXPECT_EQ(
            recorder.Only("Unhandled"),
            std::vector<std::string>{"Unhandled " + name + ".UserControl_ReadProperties " + std::to_string(c.error)});
        EXPECT_EQ(Notices(), FullReadNotices(name));
        MemoryBag shorter = Before(full, c.key);
        Tarvik& reference = Load(shorter, ended);
        EXPECT_EQ(Settings(t, name), Settings(reference, ended));
    }
}

TEST_F(PersistenceTest, BagFileWithAnUnconvertibleFormatoKeepsTheKeysBeforeItAndDefaultsTheRest) {
    const std::filesystem::path file = Folder() / "bad_formato.bag";
    std::ofstream(file) << "DigitosDiaMes = 2\nDigitosAño = 2\nSeparador = \"-\"\nFormato = \"abc\"\n"
                           "Text = \"7/12/2005\"\nBackColor = 255\nEnabled = False\n";
    MemoryBag bag = bag::ReadBagFile(file);

    Tarvik& t = Load(bag, "T1");

    EXPECT_EQ(recorder.Only("Unhandled"), std::vector<std::string>{"Unhandled T1.UserControl_ReadProperties 13"});
    EXPECT_EQ(t.DigitosDiaMes(), 2);
    EXPECT_EQ(t.DigitosAño(), 2);
    EXPECT_EQ(t.Separador(), "-");
    EXPECT_EQ(t.Formato(), 0);
    EXPECT_EQ(Boxes(), "15|04|98");  // today, not the stored date nor the design's
    EXPECT_EQ(t.BackColor(), kWhite);
    EXPECT_EQ(t.ForeColor(), kWindowText);
    EXPECT_EQ(t.Enabled(), kTrue);
    EXPECT_EQ(View(Site("T1")).enabled, true);
}

// However early the read ends, the control shows today day first and takes the user's typing.
TEST_F(PersistenceTest, ReadEndedBeforeFormatoShowsTodayDayFirstAndStaysUsable) {
    int n = 0;
    for (const char* key : {"DigitosDiaMes", "DigitosAño", "Formato"}) {
        const std::string name = "T" + std::to_string(++n);
        SCOPED_TRACE(key);
        MemoryBag bag = BagOf({{key, Variant("abc")}, {"Text", Variant("7/12/2005")}});
        recorder.Clear();
        Tarvik& t = Load(bag, name);
        ASSERT_EQ(recorder.Only("Unhandled"),
                  std::vector<std::string>{"Unhandled " + name + ".UserControl_ReadProperties 13"});
        EXPECT_EQ(t.Text(), "15/4/1998");
        t.SetDia(5);
        EXPECT_EQ(t.Text(), "5/4/1998");
        EXPECT_LT(View(Site(name)).text1.left, View(Site(name)).text2.left);
        form.Focus(Site(name), Box::Text1);
        form.FocusNone();
        EXPECT_EQ(recorder.Only("Unhandled").size(), 1u);
        EXPECT_TRUE(recorder.Only("MsgBox").empty());
    }
}

// A read stopped after "Formato" has nothing to make up: the layout stays the one its
// setters left, as a read that stopped on the last key ("Appearance") never laid out again.
// The stopped read's later keys take their defaults through the same writes as a bag
// that ends before the bad key, so the control is laid out as that bag's is, no more.
TEST_F(PersistenceTest, ReadStoppedAfterFormatoLaysOutAsABagEndingBeforeTheBadKey) {
    MemoryBag bag = BagOf({{"AutoSize", Variant(true)}, {"Appearance", Variant("3d")}});
    Tarvik& t = Load(bag, "T1");
    ASSERT_EQ(recorder.Only("Unhandled"), std::vector<std::string>{"Unhandled T1.UserControl_ReadProperties 13"});
    EXPECT_EQ(t.AutoSize(), kTrue);
    MemoryBag shorter = BagOf({{"AutoSize", Variant(true)}});
    Load(shorter, "E1");
    const script::ControlView view = View(Site("T1"));
    const script::ControlView reference = View(Site("E1"));
    EXPECT_EQ(view.width, reference.width);
    EXPECT_EQ(view.height, reference.height);
}

// A year box holding a year before the range in three or four digits shows no
// date, but its number would read back as a two-digit year (2000, 2007): such a
// save is refused. Other years the box holds while typed save the date they show.
TEST_F(PersistenceTest, SaveRefusesAYearBeforeTheRangeAndKeepsEveryOtherTypedYear) {
    const struct {
        int32_t digitosAño;
        const char* typed;
        bool refused;
    } cases[] = {
        {tvFyy, "0000", true},  {tvFyy, "007", true},     {tvFyyyy, "0012", true},
        {tvFyy, "1998", false}, {tvFyyyy, "0998", false}, {tvFyyyy, "5", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "T" + std::to_string(++n);
        SCOPED_TRACE(std::to_string(c.digitosAño) + " digits, " + c.typed);
        Tarvik& t = Place(name);
        t.SetDigitosAño(c.digitosAño);
        form.Focus(Site(name), Box::Text3);
        form.Type(c.typed);
        ASSERT_EQ(BoxText(Box::Text3, name), c.typed);
        recorder.Clear();
        RecordingBag bag;
        Site(name).Save(bag);
        if (c.refused) {
            EXPECT_EQ(recorder.Only("Unhandled"),
                      std::vector<std::string>{"Unhandled " + name + ".UserControl_WriteProperties 380"});
            EXPECT_TRUE(bag.writes.empty());
            continue;
        }
        EXPECT_TRUE(recorder.Only("Unhandled").empty());
        MemoryBag saved;
        Site(name).Save(saved);
        Tarvik& loaded = Load(saved, name + "b");
        EXPECT_EQ(loaded.DText(), t.DText());
    }
}

TEST_F(PersistenceTest, CorruptBagFileIsRefusedWithItsLineBeforeAnySettingIsApplied) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"Dia = 5\nMes = 4\nFormato 1\n", 3},
        {"# saved by hand\n\nDia = \"abc\n", 3},
        {"Dia = 5\r\n = 4\r\n", 2},
        {"Font = Font(\"Arial\", )\n", 1},
        {"Separador = \"-\"\nText = \"15/4/1998\" extra\n", 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(++n);
        SCOPED_TRACE(c.text);
        const std::filesystem::path file = Folder() / (name + ".bag");
        std::ofstream(file, std::ios::binary) << c.text;
        recorder.Clear();
        try {
            MemoryBag bag = bag::ReadBagFile(file);
            Load(bag, name);
            ADD_FAILURE() << "accepted";
        } catch (const bag::BagFormatError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_TRUE(std::string(e.what()).starts_with("line " + std::to_string(c.line) + ": ")) << e.what();
            EXPECT_FALSE(e.detail.empty());
        }
        EXPECT_EQ(form.Find(name), nullptr);
        EXPECT_TRUE(recorder.lines.empty());
    }
}

// ---- Formato outside the enumeration

TEST_F(PersistenceTest, StoredFormatoOutsideTheEnumerationStillShowsAndReportsTheDate) {
    MemoryBag bag = BagOf({{"Formato", Variant(int16_t{2})}, {"Text", Variant("20/5/1999")}});
    Tarvik& t = Load(bag, "T1");

    EXPECT_TRUE(recorder.Only("Unhandled").empty());
    EXPECT_EQ(t.Formato(), 2);
    EXPECT_EQ(Boxes(), "20|5|1999");
    EXPECT_EQ(t.Text(), "20/5/1999");
    const script::ControlView v = View(Site());
    EXPECT_EQ(v.text1.left, 15);
    EXPECT_LT(v.text1.left, v.label1.left);
    EXPECT_LT(v.label1.left, v.text2.left);
    EXPECT_LT(v.text2.left, v.label2.left);
    EXPECT_LT(v.label2.left, v.text3.left);

    // Only the day box's Right and the year box's Left move under such an order.
    form.Focus(Site(), Box::Text1);
    form.Select(Site(), Box::Text1, 2);
    script::PressKey(form, "Right");
    EXPECT_EQ(form.Focused().box, Box::Text3);
    form.Select(Site(), Box::Text3, 0);
    script::PressKey(form, "Left");
    EXPECT_EQ(form.Focused().box, Box::Text2);

    t.SetText(Variant("3/8/2001"));
    EXPECT_EQ(Boxes(), "3|8|2001");
    EXPECT_EQ(t.Text(), "3/8/2001");
    EXPECT_TRUE(recorder.Only("Unhandled").empty());
}

// ---- WriteProperties

TEST_F(PersistenceTest, WriteStoresTheKeysInItsOrderWithTheirTypesAndDefaults) {
    Tarvik& t = Place();
    RecordingBag bag;
    Site().Save(bag);

    const std::vector<std::array<std::string, 3>> expected = {
        {"Alignment", "Long 0", "Long 0"},
        {"Appearance", "Long 1", "Long 1"},
        {"Font", "Object Font(\"MS Sans Serif\", 8.25)", "Object Font(\"MS Sans Serif\", 8.25)"},
        {"ForeColor", "Long -2147483640", "Long -2147483640"},
        {"Separador", "String \"/\"", "String \"/\""},
        {"Dia", "Integer 15", "String \"15\""},
        {"Mes", "Integer 4", "String \"4\""},
        {"Año", "Integer 1998", "String \"1998\""},
        {"Text", "String \"15/4/1998\"", "Date #1998-04-15#"},
        {"DigitosDiaMes", "Long 1", "Integer 1"},
        {"DigitosAño", "Long 4", "Integer 4"},
        {"BorderStyle", "Long 1", "Integer 1"},
        {"AutoSize", "Boolean False", "Integer 0"},
        {"Enabled", "Boolean True", "Boolean True"},
        {"Locked", "Boolean False", "Integer 0"},
        {"BackColor", "Long 16777215", "Long 16777215"},
        {"SelFocus", "Boolean True", "Boolean True"},
        {"AlignmentV", "Long 0", "Integer 0"},
        {"Formato", "Long 0", "Integer 0"},
    };
    ASSERT_EQ(bag.writes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i][0]);
        EXPECT_EQ(bag.writes[i].key, expected[i][0]);
        EXPECT_EQ(bag.writes[i].value, expected[i][1]);
        EXPECT_EQ(bag.writes[i].defaultValue, expected[i][2]);
    }
    // The font written is the control's own object; its default is the ambient one.
    EXPECT_EQ(*bag.writtenValues[2].object(), ObjectRef(t.Font()));
    EXPECT_NE(*bag.writtenDefaults[2].object(), ObjectRef(t.Font()));
    EXPECT_TRUE(Notices().empty());
}

TEST_F(PersistenceTest, WriteDefaultsFollowTheDayOfWritingTakenAfreshForEachKey) {
    Place();
    conv::CurrentSettings().fixedToday = conv::DateSerial(2005, 12, 7);
    RecordingBag bag;
    // The day changes while the bag is written: the later defaults see the new day.
    bag.afterWrite = [](std::string_view key) {
        if (key == "Dia") conv::CurrentSettings().fixedToday = conv::DateSerial(1999, 1, 31);
    };
    Site().Save(bag);

    auto written = [&bag](std::string_view key) {
        for (const auto& w : bag.writes)
            if (w.key == key) return w.value + " / " + w.defaultValue;
        return std::string("absent");
    };
    EXPECT_EQ(written("Dia"), "Integer 15 / String \"7\"");
    EXPECT_EQ(written("Mes"), "Integer 4 / String \"1\"");
    EXPECT_EQ(written("Año"), "Integer 1998 / String \"1999\"");
    EXPECT_EQ(written("Text"), "String \"15/4/1998\" / Date #1999-01-31#");
}

TEST_F(PersistenceTest, StoredBooleansAreTrueOrFalseWhateverNonZeroWasGiven) {
    Tarvik& t = Place();
    t.SetAutoSize(5);
    t.SetEnabled(1);
    t.SetLocked(2);
    t.SetSelFocus(-7);
    RecordingBag bag;
    Site().Save(bag);
    for (std::size_t i = 0; i < bag.writes.size(); ++i) {
        const std::string& key = bag.writes[i].key;
        if (key == "AutoSize" || key == "Enabled" || key == "Locked" || key == "SelFocus") {
            EXPECT_EQ(bag.writtenValues[i], Variant(Boolean{kTrue})) << key;
        }
    }
}

}  // namespace
}  // namespace tarvik::testing
