// What the field views share: the counts of the repeated records and the const/writable
// pattern every view follows.
#pragma once

namespace zt {

inline constexpr int kInputCount = 8;       // inputs 1..8
inline constexpr int kOutputCount = 7;      // relay 1, relay 2, output 1..5
inline constexpr int kConnectionCount = 8;  // connections 1..8; 1..3 are ARM, DISARM, ALARM
inline constexpr int kTestPointCount = 4;   // test-message points 1..4
inline constexpr int kKeyCount = 8;         // touch-memory keys 1..8

// Each group comes as ConstXxxFields (getters, over a const image) and XxxFields (derived from
// it, adding the setters). A function named after the group returns the right one for a const
// or a writable image.

}  // namespace zt
