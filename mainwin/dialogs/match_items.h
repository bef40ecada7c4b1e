// What the filter and extraction dialogs share: the twelve comparison items of their kind list and
// how an item (with the case box) maps to a MatchKind and back, the check of a pattern for the
// numeric items, the sign and kind texts of their condition lists, and the keyword histories kept
// as small text files in the program folder.
#pragma once
#include <cstdint>
#include <string>

class QComboBox;

namespace match_items {

inline constexpr int kItemCount = 12;
inline constexpr int kHistoryMax = 30;
// Items 0-4 compare texts (with the case box), 5-6 by text order, 7-11 numbers.
const char16_t* ItemCaption(int item);
void FillItems(QComboBox* box);
int32_t KindFromItem(int item, bool caseBox);
// The item and case-box state that show a kind again.
void ItemFromKind(int32_t kind, int* item, bool* caseBox);
// Null when the pattern suits the item; else the refusal's message.
const char16_t* CheckNumericPattern(int item, const std::u16string& pattern);
// The sign and the kind text of a condition line; extraction lists name kinds 10 and 11 shorter.
const char16_t* KindSign(int32_t kind);
const char16_t* KindText(int32_t kind, bool extraction);

// The combo box's list from the history file (left empty when it cannot be read).
void LoadHistory(QComboBox* box, const char16_t* fileName);
// Puts a non-empty text at the top (dropping an equal later item and any item past the 30th) and
// rewrites the file; write failures are ignored.
void PushHistory(QComboBox* box, const std::u16string& text, const char16_t* fileName);

}  // namespace match_items
