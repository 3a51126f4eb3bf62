#pragma once
// The test client's checks: each failure is printed with its place, and the run
// fails when any did.
#include <cstdio>
#include <sstream>
#include <string>

namespace tarvik::wintest {

// The failures of this run, counted by every check.
inline int& Failures() noexcept {
    static int failures = 0;
    return failures;
}

// Says whether the run passed, and gives the test's exit code.
inline int Verdict() {
    std::printf("%s: %d failure(s)\n", Failures() == 0 ? "PASS" : "FAIL", Failures());
    return Failures() == 0 ? 0 : 1;
}

template <class A, class B>
void ExpectEqual(const A& actual, const B& expected, const char* what, const char* file, int line) {
    if (actual == expected) return;
    std::ostringstream message;
    message << file << ":" << line << ": " << what << ": got " << actual << ", want " << expected;
    std::fprintf(stderr, "%s\n", message.str().c_str());
    ++Failures();
}

}  // namespace tarvik::wintest

#define EXPECT_EQ(actual, expected) ::tarvik::wintest::ExpectEqual((actual), (expected), #actual, __FILE__, __LINE__)
#define EXPECT_TRUE(condition) EXPECT_EQ(static_cast<bool>(condition), true)
// A call that must succeed; its HRESULT is shown in hexadecimal when it does not.
#define EXPECT_OK(call) EXPECT_EQ(::tarvik::wintest::Hex(call), ::tarvik::wintest::Hex(0))

namespace tarvik::wintest {

inline std::string Hex(long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

}  // namespace tarvik::wintest
