#pragma once

class QWidget;

// Keeps a window on the screen it opens on (its available area, outside panels
// and docks): as large as it asks for and the screen allows, wholly on it, and its
// content in a scroll area when even its minimum does not fit.
namespace ScreenFit {

// The object name of the scroll area put around a window's content.
constexpr char ScrollAreaName[] = "screenFitScroll";

// For a show event: before the window reaches the screen.
void apply(QWidget *window);

// The same at every showing, for a window with no show event of its own.
void applyOnEveryShow(QWidget *window);

} // namespace ScreenFit
