#pragma once
// What the fuzz targets share: a broken invariant ends the run as a crash that
// libFuzzer keeps, the regional settings every input starts from, a reader of
// the input's bytes, and an observer that counts what the framework reports.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/headless/headless.hpp>

namespace tarvik::fuzz {

[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool holds, const std::string& what) {
    if (!holds) Broken(what);
}

// Every input starts from the same settings (the conversions keep them for the
// whole process), and leaves them as it found them.
class FixedSettings {
public:
    explicit FixedSettings(conv::DateOrder order = conv::DateOrder::DayMonthYear) : saved_(conv::CurrentSettings()) {
        conv::CurrentSettings() = conv::Settings{};
        conv::CurrentSettings().order = order;
        conv::CurrentSettings().fixedToday = conv::DateSerial(1998, 4, 15);
    }
    ~FixedSettings() { conv::CurrentSettings() = saved_; }
    FixedSettings(const FixedSettings&) = delete;
    FixedSettings& operator=(const FixedSettings&) = delete;

private:
    conv::Settings saved_;
};

inline constexpr conv::DateOrder kOrders[] = {conv::DateOrder::DayMonthYear, conv::DateOrder::MonthDayYear,
                                              conv::DateOrder::YearMonthDay};

// The input as a stream of small choices; past its end every choice is 0.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data, size) {}

    bool Empty() const noexcept { return pos_ >= data_.size(); }
    uint8_t Next() noexcept { return Empty() ? 0 : data_[pos_++]; }
    // One of `count` choices.
    size_t Pick(size_t count) noexcept { return count == 0 ? 0 : Next() % count; }
    template <class T, size_t N>
    const T& From(const T (&table)[N]) noexcept {
        return table[Pick(N)];
    }
    int16_t Word() noexcept {
        const auto high = static_cast<uint16_t>(Next() << 8);
        return static_cast<int16_t>(high | Next());
    }
    std::string_view Rest() noexcept {
        const auto rest = data_.subspan(std::min(pos_, data_.size()));
        pos_ = data_.size();
        return {reinterpret_cast<const char*>(rest.data()), rest.size()};
    }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

// Counts the errors that left the control's handlers; `judge`, when set, sees each one.
class Counter : public headless::Observer {
public:
    size_t unhandled = 0;
    std::function<void(std::string_view handler, const Error& e)> judge;

    void OnUnhandled(std::string_view, std::string_view handler, const Error& e) override {
        ++unhandled;
        if (judge) judge(handler, e);
    }
};

}  // namespace tarvik::fuzz
