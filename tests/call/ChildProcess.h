#pragma once

class QProcess;

// Ends a helper process of a test: asks first, kills when it does not go.
void stopChild(QProcess &process);
