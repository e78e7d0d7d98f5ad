#pragma once
// Test numbers name a test throughout the system: 1..31.

namespace shell {

inline constexpr int kTestCount = 31;
inline constexpr int kStatusLength = 64;  // characters of a subject's test status string

constexpr bool isTestNumber(int n) { return n >= 1 && n <= kTestCount; }

}  // namespace shell
