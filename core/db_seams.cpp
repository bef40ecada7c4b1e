// Calls into concerns that are not built yet. Each body stands in until its own file replaces it.
#include <algorithm>
#include <string>

#include "core/db.h"

