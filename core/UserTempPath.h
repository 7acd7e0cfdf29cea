#pragma once

#include <QString>

// The user's own temporary folder, for the instance lock and the activity log:
// the temporary folder on Windows (per user there), the runtime folder elsewhere,
// where the shared /tmp would let another local user take our names first. Qt
// accepts a runtime folder only when it is ours with mode 0700. Empty when there
// is no usable folder.
QString userTempPath();
