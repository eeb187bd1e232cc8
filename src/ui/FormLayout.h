#pragma once
#include <QString>

class IniFile;
class QWidget;

// The saved place of a plain window (the main window, statistics, DX cluster) in the section
// of its form name: FormWindowState (0 normal, 1 minimised, 2 maximised), Floating,
// FormLeft, FormTop, FormWidth, FormHeight. The normal bounds are kept also for a window
// closed maximised; a window saved off the desktop comes back onto it.
void RestoreFormLayout(const IniFile& ini, QWidget* form, const QString& section);
void SaveFormLayout(IniFile& ini, const QWidget* form, const QString& section);
