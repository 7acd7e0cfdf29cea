#pragma once

class QWidget;

// Escape closes the window, as it does a dialog, wherever its keyboard is.
void closeOnEscape(QWidget *window);
