// The button edit mode: one switch for the whole process, off at start and never saved. While it
// is on, macro buttons on sheets are edited like other drawing objects instead of being pressed.
#pragma once

int GetButtonEditMode();
void SetButtonEditMode(int on);
