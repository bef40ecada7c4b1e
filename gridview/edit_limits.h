// Limits of the in-cell editor.
#pragma once

// Longest text the editor holds; also the longest line it loads.
constexpr int kEditMaxText = 5124;
// The book window's limit: a cell text of at most 2000 characters, a line break counting 2.
constexpr int kCellEditLimit = 2001;
