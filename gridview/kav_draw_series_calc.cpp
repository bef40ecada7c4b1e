// Commands that rewrite every cell of the selection: character forms, filling the empty cells,
// one text into all cells, and the quick calc that turns arithmetic templates into formulas.
#include <string>

#include "core/db.h"
#include "core/public.h"
#include "gridview/kav_draw.h"
#include "platform/base/text.h"

namespace {

// A formula longer than this takes no further character.
constexpr size_t kMaxCalcFormula = 49;
// The operand references $<1 .. $<9.
constexpr int kMaxCalcOperands = 9;

}  // namespace

int CMyKavDraw::RewriteSelection(int update, const std::function<bool(std::u16string*)>& change) {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  int c1, r1, c2, r2;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  uint8_t previous = 0;
  if (!BeginRangeWrite(c1, r1, c2, r2, &previous)) return -1;
  int result = 0;
  for (int r = r1; r <= r2 && result == 0; ++r) {
    if (!m_sheet->IsRecordVisible(r)) continue;
    for (int c = c1; c <= c2; ++c) {
      std::u16string text = CellText(c, r, 0);
      if (!change(&text)) continue;
      const int stored = m_sheet->SetCellText(c, r, text.c_str(), update);
      if (stored < 0) {
        result = CMyDB::ShowStoreError(stored);
        break;
      }
    }
  }
  m_sheet->SetUndoRecording(previous);
  if (update != 1) m_sheet->RecalcAll();
  return result;
}

int CMyKavDraw::ConvertCharForms(int kind) {
  CMyPublic& pub = Public();
  // An empty cell stays empty in every form; it is not written, so rows do not grow.
  return RewriteSelection(0, [&](std::u16string* text) {
    if (text->empty()) return false;
    *text = pub.ChgStr(text->c_str(), kind);
    return true;
  });
}

int CMyKavDraw::FillEmptyCells(const char16_t* text) {
  const std::u16string fill(text ? text : u"");
  return RewriteSelection(0, [&](std::u16string* cell) {
    if (!cell->empty()) return false;
    *cell = fill;
    return true;
  });
}

int CMyKavDraw::SetTextToAll(const char16_t* text) {
  const std::u16string all(text ? text : u"");
  return RewriteSelection(1, [&](std::u16string* cell) {
    *cell = all;
    return true;
  });
}

namespace {
// "-5" or "-0.25" is a number the user typed, not "the cell above minus 5".
bool IsNegativeNumber(const std::u16string& text) {
  return !text.empty() && text[0] == u'-' && CMyPublic::IsNumber(text.c_str()) &&
         text.find_first_of(u"0123456789") != std::u16string::npos;
}
}  // namespace

int CMyKavDraw::ConvertToCalc() {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  int c1, r1, c2, r2;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  // Refused before the undo step is written, so a refusal leaves no empty step behind.
  if (c1 != c2) return -2;
  if (m_sheet->RecordCellsUndo(kSelBlock, c1, r1, c2, r2) < 0) return -1;
  m_sheet->ClearCopyMark();
  const uint8_t previous = m_sheet->SetUndoRecording(0);
  int result = 0;
  char16_t formula[kCalcFormulaChars] = {};
  for (int r = r1; r <= r2; ++r) {
    if (!m_sheet->IsRecordVisible(r)) continue;
    const std::u16string text = CellText(c1, r, 0);
    if (text.empty() || IsNegativeNumber(text) || MakeCalcFormula(text.c_str(), formula) <= 0) continue;
    const int stored = m_sheet->SetCellText(c1, r, formula, 0);
    if (stored < 0) {
      result = CMyDB::ShowStoreError(stored);
      break;
    }
    ++result;
  }
  m_sheet->SetUndoRecording(previous);
  m_sheet->RecalcAll();
  return result;
}

int CMyKavDraw::MakeCalcFormula(const char16_t* text, char16_t* buffer) {
  if (!buffer) return -1;
  buffer[0] = 0;
  if (!text || !*text) return 0;
  std::u16string formula = u"=C:CALC('";
  int operators = 0, operands = 0;
  bool expectOperand = true;
  auto addOperand = [&]() {
    if (++operands > kMaxCalcOperands) return false;
    formula += u"$<?";
    return true;
  };
  for (const char16_t* p = text; *p; ++p) {
    if (formula.size() > kMaxCalcFormula) return -1;
    const char16_t c = *p;
    if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
      if (expectOperand && !addOperand()) return -3;
      formula += c;
      ++operators;
      expectOperand = true;
    } else if (c == u')') {
      if (expectOperand && !addOperand()) return -3;
      formula += c;
      expectOperand = false;
    } else if (c == u'(') {
      formula += c;
      expectOperand = true;
    } else if ((c >= u'0' && c <= u'9') || c == u'.') {
      formula += c;
      expectOperand = false;
    } else {
      return -2;
    }
  }
  if (expectOperand && !addOperand()) return -3;
  formula += u"')";
  // The references count from the end: the last is the cell just left, $<1.
  char16_t number = u'1';
  for (size_t i = formula.size(); i-- > 0;) {
    if (formula[i] == u'?') formula[i] = number++;
  }
  plat::StrCopy(buffer, kCalcFormulaChars, formula.c_str());
  return operators;
}
