// The book window's hold while a macro runs: the one gate of every path that would read a sheet
// on this thread or switch the window's book under a run, and what the run's end pays back.
#include "macroruntime/ui/macro_steps.h"
#include "mainwin/frm_data.h"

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
  m_viewOwed = false;
  FormResize();
  RepaintCardList();
}
