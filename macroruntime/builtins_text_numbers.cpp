// Number built-ins: number and date tests, colours, hexadecimal texts, rounding and random numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "macroruntime/builtins_text.h"
#include "macroruntime/macro.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

// Rounds the value to decimals places (0..4): kind -1 truncates, 1 rounds up, 0 rounds half up,
// each symmetric about 0. Only the first digit after the kept ones decides.
double RoundValue(double value, int decimals, int kind) {
  static const int64_t kScale[] = {1, 10, 100, 1000, 10000};
  const int64_t m = kScale[decimals];
  const double a = std::fabs(value);
  // A value this large has no fraction left to round, and NaN or infinity none at all; the
  // integer steps below would overflow on them.
  if (!std::isfinite(value) || a * 10.0 * static_cast<double>(m) >= 9.0e18) return value;
  double r;
  if (kind == -1) {
    r = std::trunc(a * static_cast<double>(m)) / static_cast<double>(m);
  } else {
    const int64_t t = static_cast<int64_t>(a * 10.0 * static_cast<double>(m));
    const int64_t kept = (t + (kind == 1 ? 9 : 5)) / 10;
    r = static_cast<double>(kept) / static_cast<double>(m);
  }
  return value < 0 ? -r : r;
}

std::u16string HexText(int32_t value, int digits) {
  const uint32_t u = static_cast<uint32_t>(value);
  if (digits >= 1 && digits <= 9) return plat::Format("%0*x", digits, u);
  if (digits == -1) return plat::Format("%02x%02x%02x", u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
  return plat::Format("%x", u);
}

}  // namespace

int MacroTextBuiltins::Number(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc) {
  switch (funcId) {
    case 35:    // is_num
    case 36: {  // is_date
      if (argc != 1) return Fail(m, -6508);
      const std::u16string text(plat::View(m.GetText(args[0])));
      if (Done(m) != 0) return Done(m);
      const bool yes = funcId == 35 ? CMyPublic::IsNumber(text.c_str()) : m.m_public.IsDate(text.c_str());
      m.SetInt(dst, yes ? 1 : 0);
      return Done(m);
    }
    case 96: {  // RGB
      if (argc != 3) return Fail(m, -6508);
      int part[3];
      for (int i = 0; i < 3; ++i) part[i] = m.GetInt(args[i]);
      if (Done(m) != 0) return Done(m);
      for (int p : part) {
        if (p < 0 || p > 255) return Fail(m, -6541);
      }
      m.SetInt(dst, part[0] + part[1] * 256 + part[2] * 65536);
      return Done(m);
    }
    case 115: {  // hex
      if (argc < 1 || argc > 2) return Fail(m, -6540);
      const int value = m.GetInt(args[0]);
      const int digits = argc > 1 ? m.GetInt(args[1]) : 0;
      if (Done(m) != 0) return Done(m);
      m.SetText(dst, HexText(value, digits).c_str());
      return Done(m);
    }
    case 107: {  // round
      if (argc != 3) return Fail(m, -6508);
      const double value = m.GetDouble(args[0]);
      const int decimals = m.GetInt(args[1]);
      const int kind = m.GetInt(args[2]);
      if (Done(m) != 0) return Done(m);
      if (decimals < 0 || decimals > 4) return Fail(m, -6608);
      if (kind < -1 || kind > 1) return Fail(m, -6609);
      m.SetDouble(dst, RoundValue(value, decimals, kind));
      return Done(m);
    }
    case 85: {  // get_random
      if (argc != 1) return Fail(m, -6508);
      const int n = m.GetInt(args[0]);
      if (Done(m) != 0) return Done(m);
      if (n < 1 || n > 1000000) return Fail(m, -6607);
      if (m.m_randomSeeded == 0) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        m.m_randomSeeded = n;
      }
      m.SetInt(dst, std::rand() % n);
      return Done(m);
    }
    default:
      return Fail(m, -9030);
  }
}
