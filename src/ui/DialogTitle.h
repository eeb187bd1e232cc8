#pragma once
class QWidget;

// Makes a small window at least as wide as its title needs in the window manager's title bar
// (the title in bold, with room for the icon and the frame's buttons), so that the title is not
// cut. Call again after the title changes.
void FitWindowTitle(QWidget* window);
// The width FitWindowTitle asks for.
int TitleWidth(const QWidget* window);
