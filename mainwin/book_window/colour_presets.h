// The colour presets of a book window: background and text colours that the format palette and
// the user-key format commands apply (0x00BBGGRR). Index 0 of each stands for "the default
// colour" and carries no colour of its own.
#pragma once
#include <cstdint>

namespace colour_presets {

inline constexpr int kBackCount = 16;
inline constexpr int kTextCount = 8;
inline constexpr int32_t kBack[kBackCount] = {0,        0xFFFFFF, 0xC3C3C3, 0x7F7F7F, 0x241CED, 0x277FFF,
                                              0x02DAE6, 0x15D278, 0xC9AEFF, 0x6CBEF4, 0x00F2FF, 0x1DE6B5,
                                              0xDFB553, 0xEAD999, 0xFFF0E1, 0xC1F9EB};
inline constexpr int32_t kText[kTextCount] = {0, 0x150088, 0x241CED, 0x4CB122, 0x7C4000, 0x00F2FF, 0x000000, 0xFFFFFF};

}  // namespace colour_presets
