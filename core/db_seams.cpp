// Calls into concerns that are not built yet. Each body stands in until its own file replaces it.
#include <algorithm>
#include <string>

#include "core/db.h"

// Until the filter list lands there are no conditions to move.
void CMyDB::ShiftFilterColumns(int first, int count) {}
