#pragma once
// Whether a bag that a control saved reads back: filed as text, read into a new
// control and saved again, it must hold the same settings, and soon the very
// same text. The allowances below follow from the control's rules;
// docs/robustness.md lists them.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include "fuzz_support.hpp"

namespace tarvik::fuzz {

// The settings a control saves after it was loaded from `bag`, on a form of its
// own; none when an error left its read or write handler.
inline std::optional<std::string> LoadAndSave(bag::MemoryBag bag) {
    Counter counter;
    headless::HeadlessForm form(&counter);
    headless::HeadlessSite& site = form.AddSite("T1");
    Tarvik control(site);
    site.Load(bag);
    if (counter.unhandled != 0) return std::nullopt;
    bag::MemoryBag saved;
    site.Save(saved);
    if (counter.unhandled != 0) return std::nullopt;
    return bag::BagText(saved);
}

inline bag::MemoryBag Filed(const std::string& text) {
    try {
        return bag::ParseBag(text);
    } catch (const bag::BagFormatError& e) {
        Broken("a saved bag does not read back: " + std::string(e.what()) + "\n" + text);
    }
}

// The settings a bag holds, each as the control reads it back: the composed
// text as the date it names (its padding follows the digit settings, which
// the boxes need not show after a foreign bag refused a part), every other key
// as written.
using SettingList = std::vector<std::pair<std::string, std::string>>;

inline SettingList Settings(const bag::MemoryBag& bag) {
    SettingList out;
    for (const auto& [key, value] : bag.Entries()) {
        const std::string* text = value.text();
        const auto date = key == "Text" && text ? conv::ParseDate(*text) : std::nullopt;
        out.emplace_back(key, date ? "date " + std::to_string(date->serial) : bag::PrintValue(value));
    }
    return out;
}

inline std::string Setting(const SettingList& settings, std::string_view key) {
    for (const auto& [k, v] : settings) {
        if (k == key) return v;
    }
    return {};
}

inline bool DateKey(std::string_view key) { return key == "Dia" || key == "Mes" || key == "Año" || key == "Text"; }

// Everything but the date read back as saved.
inline bool SameBesidesTheDate(const SettingList& saved, const SettingList& read) {
    if (saved.size() != read.size()) return false;
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].first != read[i].first) return false;
        if (!DateKey(saved[i].first) && saved[i].second != read[i].second) return false;
    }
    return true;
}

// Only a date can be written back: the Text write ignores any other text (and
// reads a text of impossible parts, "31/2/28", as another date if it can), and the
// part writes refuse a day or a month out of range. So a control saved with an
// entry in progress ("00" in the day box) reads back with what the part writes
// accept over the design texts.
inline bool ShowsADate(const SettingList& saved) {
    const auto number = [&saved](std::string_view key) { return std::atoi(Setting(saved, key).c_str()); };
    const int day = number("Dia"), month = number("Mes"), year = number("Año");
    if (year < 0 || year > conv::kMaxYear || month < 1 || month > 12 || day < 1) return false;
    try {
        const conv::YearMonthDay shown = conv::Split(conv::DateSerial(year, month, day));
        return shown.month == month && shown.day == day;
    } catch (const Error&) {
        return false;
    }
}

// The date read back: the parts, and the composed text as the date it names. A
// Formato outside the enumeration is saved, but not the display order that it
// left standing: a new control shows day, month, year, so its Text composes the
// same parts in another order.
inline bool SameDate(const SettingList& saved, const SettingList& read) {
    const std::string order = Setting(saved, "Formato");
    const bool ordered = order == "0" || order == "1";
    for (const char* key : {"Dia", "Mes", "Año", "Text"}) {
        const bool compared = ordered || std::string_view(key) != "Text";
        if (compared && Setting(saved, key) != Setting(read, key)) return false;
    }
    return true;
}

// The year box's text as saved: the last field of the composed "Text" (the year
// is the third field in every display order).
inline std::string SavedYearText(const bag::MemoryBag& bag) {
    for (const auto& [key, value] : bag.Entries()) {
        const std::string* composed = value.text();
        if (key != "Text" || composed == nullptr) continue;
        const size_t slash = composed->rfind('/');
        return slash == std::string::npos ? *composed : composed->substr(slash + 1);
    }
    return {};
}

// A year box that holds a year in other digits than DigitosAño gives (a year
// being typed, or the 0 of a restore before any year was remembered) is saved as
// that number, and the Año write reshapes it when the bag is read: "5" becomes
// 2005 under four digits by the century rule, "981" or "0998" becomes "81" or
// "98" under two. The digits are the box's, not the number's: "0998" under two
// digits is reshaped although 998 has three.
inline bool YearReshaped(const bag::MemoryBag& bag, const SettingList& saved) {
    const std::string year = SavedYearText(bag);
    if (year.empty() || year[0] == '-') return false;
    const bool twoDigits = Setting(saved, "DigitosAño") == "2";
    return twoDigits ? year.size() > 2 : year.size() <= 2;
}

// An AlignmentV beyond 16 bits is stored, but every alignment fails on it with
// error 6, and so does the read handler at "AlignmentV": the control's own rule
// (AlignmentVBeyond16BitsStopsReadingAtItsKey in tests/robustness_test.cpp).
inline bool AlignmentVBeyond16Bits(const SettingList& saved) {
    const std::string v = Setting(saved, "AlignmentV");
    const long n = std::strtol(v.c_str(), nullptr, 10);
    return n < -32768 || n > 32767;
}

// A bag that a control saved, filed as text, read into a new control and saved
// again holds the same settings, and soon the very same text.
inline void CheckReadsBack(const std::string& text) {
    const bag::MemoryBag filed = Filed(text);
    const auto settings = Settings(filed);
    if (AlignmentVBeyond16Bits(settings)) return;
    const auto second = LoadAndSave(Filed(text));
    Check(second.has_value(), "a saved bag raised an error when loaded again:\n" + text);
    const auto read = Settings(Filed(*second));
    Check(SameBesidesTheDate(settings, read), "a saved bag reads back to other settings:\n" + text + "---\n" + *second);
    Check(!ShowsADate(settings) || YearReshaped(filed, settings) || SameDate(settings, read),
          "a saved bag reads back to another date:\n" + text + "---\n" + *second);
    // From a date the next save is final; from no date the design texts that stood in
    // for the refused parts take their digits one save later.
    auto last = second;
    for (int round = ShowsADate(settings) ? 1 : 2; round > 0; --round) {
        const auto next = LoadAndSave(Filed(*last));
        Check(next.has_value(), "a bag saved after a reload raised an error when loaded:\n" + *last);
        if (round == 1) {
            Check(next == last,
                  "the settings read from a saved bag are not stable:\n" + text + "---\n" + *last + "---\n" + *next);
        }
        last = next;
    }
}

}  // namespace tarvik::fuzz
