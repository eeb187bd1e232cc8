#pragma once
#include "interchange/Adif.h"

#include <QString>

class ContestFile;
class CountryTable;
class QWidget;

// The ADIF, report, notes and EDI-check commands of the main window's "Import/Export" menu:
// file dialog, the work, and a message box for a failure. The caller refreshes the log window
// and gives the call field the focus afterwards.

// Writes the band's ADIF file; false when cancelled or failed.
bool exportAdifInteractive(ContestFile& contest, const QString& band);
// Reads an ADIF file into the log. On success the status text is
// Adif::importStatusText(result.qsoCount); a cancelled dialog gives ok false and no message.
Adif::ImportResult importAdifInteractive(ContestFile& contest);
// The contest report and the notes of the band; false when cancelled or failed.
bool contestReportInteractive(ContestFile& contest, const QString& band,
                              const CountryTable& countries);
bool notesInteractive(ContestFile& contest, const QString& band);
// Chooses any EDI file and shows its findings.
void checkEdiInteractive(QWidget* parent);
