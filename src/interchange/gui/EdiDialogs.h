#pragma once
#include "interchange/EdiImport.h"

#include <QString>

class ContestFile;

// The "Export to EDI" and "Import from EDI" commands of the main window: file dialog, the
// work, and a message box for a failure. The caller refreshes titles, the score line and the
// focus afterwards.

// Writes the band's EDI file, proposing the contest's name with the band; false when cancelled
// or failed. On success *written (when given) says what was written where.
bool exportEdiInteractive(ContestFile& contest, const QString& band, QString* written = nullptr);

// Reads an EDI file into the contest. On success the status text is
// EdiImport::statusText(result.qsoCount); a cancelled dialog gives ok false and no message.
EdiImport::Result importEdiInteractive(ContestFile& contest);
