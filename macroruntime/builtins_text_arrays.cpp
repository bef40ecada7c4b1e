// Array built-ins: the one integer array and the five text arrays of the interpreter. A text
// array's declared size bounds the indexes that can be read and written; inserting and deleting
// change the stored items only.
#include <new>
#include <string>
#include <utility>

#include "macroruntime/builtins_text.h"
#include "macroruntime/macro.h"
#include "platform/base/text.h"

namespace {

// Text array slots are 0..4; each index check below uses this bound.
constexpr int kStringArrays = 5;
// Largest size create_array accepts; sizes start at 1.
constexpr int kMaxIntArray = 10000;
// Largest declared size create_array_str accepts.
constexpr int kMaxStringArray = 50000;

}  // namespace

// Returns 0 or the stored error code. Callers then return Done(m), which gives the same code.
int CMyMacro::CheckListSlot(int slot) {
  if (slot < 0 || slot >= kStringArrays) return Fail(-6618);
  // A size of 0 or less means create_array_str never ran for this slot.
  if (m_stringArrays[slot].size <= 0) return Fail(-6610);
  return 0;
}

int MacroTextBuiltins::ArrayGet(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc) {
  switch (funcId) {
    case 84: {  // array
      if (argc != 1) return Fail(m, -6508);
      const int index = m.GetInt(args[0]);
      if (Done(m) != 0) return Done(m);
      // Bound by the integer array's length, so every index fails with -6603 before create_array.
      if (index < 0 || index >= static_cast<int>(m.m_intArray.size())) return Fail(m, -6603);
      m.SetInt(dst, m.m_intArray[static_cast<size_t>(index)]);
      return Done(m);
    }
    case 87: {  // array_str
      if (argc < 1 || argc > 2) return Fail(m, -6508);
      const int index = m.GetInt(args[0]);
      const int slot = argc > 1 ? m.GetInt(args[1]) : 0;
      if (Done(m) != 0) return Done(m);
      if (m.CheckListSlot(slot) != 0) return Done(m);
      const MacroStringArray& array = m.m_stringArrays[slot];
      // The declared size bounds the index, not the stored items. With size 10 and 3 items, index
      // 7 reads "".
      if (index < 0 || index >= array.size) return Fail(m, -6623);
      const size_t i = static_cast<size_t>(index);
      m.SetText(dst, i < array.items.size() ? array.items[i].c_str() : u"");
      return Done(m);
    }
    default: {  // get_array_str_max
      if (argc > 1) return Fail(m, -6508);
      const int slot = argc > 0 ? m.GetInt(args[0]) : 0;
      if (Done(m) != 0) return Done(m);
      if (m.CheckListSlot(slot) != 0) return Done(m);
      // Gives the count of stored items, not the declared size.
      m.SetInt(dst, static_cast<int>(m.m_stringArrays[slot].items.size()));
      return Done(m);
    }
  }
}

int MacroTextBuiltins::ArraySet(CMyMacro& m, int funcId, MacroOperand src, const uint16_t* args, int argc) {
  if (funcId == 84) {  // array(index) = value
    if (argc != 1) return Fail(m, -6508);
    const int index = m.GetInt(args[0]);
    const int value = m.GetInt(src);
    if (Done(m) != 0) return Done(m);
    if (index < 0 || index >= static_cast<int>(m.m_intArray.size())) return Fail(m, -6604);
    m.m_intArray[static_cast<size_t>(index)] = value;
    return 0;
  }
  // array_str(index, slot) = text
  if (argc < 1 || argc > 2) return Fail(m, -6508);
  const int index = m.GetInt(args[0]);
  const int slot = argc > 1 ? m.GetInt(args[1]) : 0;
  std::u16string text(plat::View(m.GetText(src)));
  if (Done(m) != 0) return Done(m);
  if (m.CheckListSlot(slot) != 0) return Done(m);
  MacroStringArray& array = m.m_stringArrays[slot];
  if (index < 0 || index >= array.size) return Fail(m, -6611);
  const size_t i = static_cast<size_t>(index);
  // Writing past the stored items grows them with empty texts. With 2 items, index 5 resizes to 6,
  // and items 2–4 are empty.
  if (i >= array.items.size()) array.items.resize(i + 1);
  array.items[i] = std::move(text);
  return 0;
}

int MacroTextBuiltins::ArrayCommand(CMyMacro& m, int funcId, const uint16_t* args, int argc) {
  switch (funcId) {
    case 83: {  // create_array: an existing array is kept as it is
      if (argc != 1) return Fail(m, -6560);
      const int size = m.GetInt(args[0]);
      if (Done(m) != 0) return Done(m);
      // An existing integer array is kept; the size, even an invalid one, is then ignored.
      if (!m.m_intArray.empty()) return 0;
      if (size < 1 || size > kMaxIntArray) return Fail(m, -6605);
      m.m_intArray.assign(static_cast<size_t>(size), 0);
      return 0;
    }
    case 86: {  // create_array_str: a new slot, or an existing one emptied and resized
      if (argc < 1 || argc > 2) return Fail(m, -6567);
      const int size = m.GetInt(args[0]);
      const int slot = argc > 1 ? m.GetInt(args[1]) : 0;
      if (Done(m) != 0) return Done(m);
      if (size < 1 || size > kMaxStringArray) return Fail(m, -6612);
      if (slot < 0 || slot >= kStringArrays) return Fail(m, -6618);
      MacroStringArray& array = m.m_stringArrays[slot];
      // Any earlier items of this slot are discarded, and then the new size is declared.
      array.items.clear();
      array.size = size;
      return 0;
    }
    case 157:    // array_str_ins
    case 158: {  // array_str_del
      if (argc < 1 || argc > 2) return Fail(m, -6508);
      const int index = m.GetInt(args[0]);
      const int slot = argc > 1 ? m.GetInt(args[1]) : 0;
      if (Done(m) != 0) return Done(m);
      if (m.CheckListSlot(slot) != 0) return Done(m);
      auto& items = m.m_stringArrays[slot].items;
      // An index outside the stored items does nothing and still returns 0.
      if (index < 0 || index >= static_cast<int>(items.size())) return 0;
      if (funcId == 157)
        items.insert(items.begin() + index, std::u16string());
      else
        items.erase(items.begin() + index);
      return 0;
    }
    default: {  // array_str_rota
      if (argc < 2 || argc > 3) return Fail(m, -6508);
      const int a = m.GetInt(args[0]);
      const int b = m.GetInt(args[1]);
      const int slot = argc > 2 ? m.GetInt(args[2]) : 0;
      if (Done(m) != 0) return Done(m);
      if (m.CheckListSlot(slot) != 0) return Done(m);
      auto& items = m.m_stringArrays[slot].items;
      const int count = static_cast<int>(items.size());
      // Either index outside the stored items makes the swap a no-op that returns 0.
      if (a < 0 || a >= count || b < 0 || b >= count) return 0;
      std::swap(items[static_cast<size_t>(a)], items[static_cast<size_t>(b)]);
      return 0;
    }
  }
}
