#include "core/row_intake.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/work_crew.h"

namespace {

// More threads than this gain nothing: the reader, not the crew, sets the pace.
constexpr int kMostHelpers = 7;

// Lists a row with "=R:" cells. Without memory for the list the row's cells go unlisted, as a
// cell the list has no room for always has.
void NoteFuncRow(std::vector<int>& rows, int row) {
  try {
    rows.push_back(row);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

RowIntake::RowIntake(Take take)
    : m_take(take), m_work([this](int part) { TakePart(m_busy, part - 1, m_crew->Helpers()); }) {}

RowIntake::~RowIntake() {
  if (m_working) m_crew->Wait();
}

bool RowIntake::Add(int row, uint8_t* place, int length) {
  try {
    m_open.rows.push_back(Row{place, row, length});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void RowIntake::TakePart(Batch& b, int part, int parts) const {
  const int count = int(b.rows.size());
  const int share = (count + parts - 1) / parts;
  const int first = std::min(count, part * share);
  const int last = std::min(count, first + share);
  Part& out = b.parts[size_t(part)];
  out.failed = Verdict{};
  out.funcRows.clear();
  for (int i = first; i < last; ++i) {
    const Row& r = b.rows[size_t(i)];
    bool funcs = false;
    const int code = m_take(r.place, r.length, b.formats, &funcs);
    if (code < 0) {
      out.failed = Verdict{r.row, code};
      return;
    }
    if (funcs) NoteFuncRow(out.funcRows, r.row);
  }
}

RowIntake::Verdict RowIntake::Collect(Batch& b) {
  // The parts are the batch's rows in order: the first part that failed holds the first failure.
  for (const Part& part : b.parts) {
    if (m_failed.row >= 0) break;
    for (const int row : part.funcRows) NoteFuncRow(m_funcRows, row);
    m_failed = part.failed;
  }
  b.rows.clear();
  return m_failed;
}

RowIntake::Verdict RowIntake::TakeHere() {
  m_open.parts.resize(1);
  TakePart(m_open, 0, 1);
  return Collect(m_open);
}

bool RowIntake::WaitForCrew() {
  if (m_working) {
    m_crew->Wait();
    m_working = false;
    Collect(m_busy);
  }
  if (m_failed.row < 0) return true;
  m_open.rows.clear();  // rows after a failing one are not taken
  return false;
}

void RowIntake::Post() {
  std::swap(m_open, m_busy);
  m_open.rows.clear();
  m_busy.parts.resize(size_t(m_crew->Helpers()));
  m_crew->Post(m_work);
  m_working = true;
}

RowIntake::Verdict RowIntake::Hand(int formats) {
  if (!WaitForCrew() || m_open.rows.empty()) return m_failed;
  m_open.formats = formats;
  if (!m_crew && int(m_open.rows.size()) >= kCrewRows) {
    m_crew.reset(new (std::nothrow) WorkCrew(std::clamp(WorkCrew::Cores() - 1, 0, kMostHelpers)));
  }
  if (!m_crew || m_crew->Helpers() == 0) return TakeHere();
  Post();
  return m_failed;
}

RowIntake::Verdict RowIntake::Settle(int formats) {
  if (!WaitForCrew() || m_open.rows.empty()) return m_failed;
  m_open.formats = formats;
  if (!m_crew || m_crew->Helpers() == 0) return TakeHere();
  Post();
  WaitForCrew();
  return m_failed;
}

