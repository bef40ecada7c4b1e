// The book window's hold while a macro runs: the one gate of every path that would read a sheet
// on this thread or switch the window's book under a run, and what the run's end pays back.
#include "macroruntime/ui/macro_steps.h"
#include "mainwin/book_window/frm_data.h"

bool TfrmData::HoldsForMacro(MacroHold what) {
  switch (what) {
    case MacroHold::View:
      if (!IsMacroWorkerRunning()) return false;
      m_viewOwed = true;
      return true;
    case MacroHold::HandOver:
      return m_macroRuns > 0 || IsMacroWorkerRunning();
  }
  return false;
}

void TfrmData::ReleaseHeldView() {
  FormResize();
  // The list is painted again only when a held path skipped it (its size may have changed).
  if (m_viewOwed) RepaintCardList();
  m_viewOwed = false;
}
