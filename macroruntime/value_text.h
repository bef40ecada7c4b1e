// Conversions between texts and numbers or dates that the operand layer needs. They stand in for
// the sheet-data services of the same meaning (float text, number test, era years, date parsing)
// until those live in core; then these forward to them, so callers need not change.
#pragma once
#include <cstdint>
#include <string>

#include "macroruntime/macro_types.h"

namespace macrovalue {

// Truncation toward zero, kept inside the int range (NaN gives 0): a cast of an out-of-range
// double is undefined.
int32_t TruncateToInt(double v);

// General float text with 15 significant digits ("0.5", "1E20", "1.5E-7"); the empty text when it
// would have 29 characters or more.
std::u16string FloatToText(double v);
// An optional + or -, then digits with at most one point (a lone sign or point passes); false when empty.
bool IsNumber(const char16_t* text);
// A leading era initial and era year turned into the 4-digit western year; else the text unchanged.
std::u16string EraToWestern(const char16_t* text);
// year/month[/day][ hour:minute[:second]] into the six parts; 0 when valid, else -1.
int ParseDateTime(const char16_t* text, MacroDate* date);

}  // namespace macrovalue
