#pragma once
#include <QRect>
#include <QString>

class IniFile;
class QWidget;

// The saved place of a window that is no dock group (the DX cluster window), in its own
// section: FormWindowState (0 normal, 1 minimised, 2 maximised), Floating, FormLeft, FormTop,
// FormWidth, FormHeight. Such a window always floats here. A missing key keeps the window's
// current value; a window saved off the desktop comes back onto it.
void RestorePlainWindow(const IniFile& ini, const QString& section, QWidget* window);
void SavePlainWindow(IniFile& ini, const QString& section, const QWidget* window);

// Bounds moved back onto the primary screen: no negative corner, nothing wholly beyond it.
QRect KeepOnDesktop(QRect r);
