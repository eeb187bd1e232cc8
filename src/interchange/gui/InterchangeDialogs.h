#pragma once
#include "interchange/Adif.h"

#include <QString>

class ContestFile;
class CountryTable;
class QWidget;

// The ADIF, report, notes and EDI-check commands of the main window's "Import/Export" menu:
// file dialog, the work, and a message box for a failure. The caller refreshes the log window
// and gives the call field the focus afterwards.

// The status line's word on a written file: what, of which band, where, and how many QSOs
// (qsos < 0: not counted). "EDI of 144 MHz written to /logs/may_144MHz.edi (24 QSOs)".
QString writtenText(const QString& what, const QString& band, const QString& path, int qsos = -1);

// Each export proposes the contest's name with the band ("may_144MHz.adi"), so that one band's
// file never takes another's name; on success *written (when given) gets writtenText.

// Writes the band's ADIF file; false when cancelled or failed.
bool exportAdifInteractive(ContestFile& contest, const QString& band, QString* written = nullptr);
// Reads an ADIF file into the log. On success the status text is
// Adif::importStatusText(result.qsoCount); a cancelled dialog gives ok false and no message.
Adif::ImportResult importAdifInteractive(ContestFile& contest);
// The contest report and the notes of the band; false when cancelled or failed.
bool contestReportInteractive(ContestFile& contest, const QString& band,
                              const CountryTable& countries, QString* written = nullptr);
bool notesInteractive(ContestFile& contest, const QString& band, QString* written = nullptr);
// Chooses any EDI file and shows its findings.
void checkEdiInteractive(QWidget* parent);
