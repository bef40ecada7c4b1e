// Whether the printed text layer may read Qt's private text engine. Its structures are compiled
// into this program from the headers of the Qt it was built against, while its symbols carry one
// version for every Qt 6 (Qt_6_PRIVATE_API): a Qt upgraded under a built program still links and
// would be read with the wrong layout. Elsewhere the layer asks the public QTextLine::glyphRuns.
#pragma once

namespace printtext {

// True where the running Qt is the one built against (asked once).
bool PrivateTextEngineFits();

// For tests: true takes the public path whatever the versions, false leaves it to them again.
void ForcePublicTextPath(bool force);

}  // namespace printtext
