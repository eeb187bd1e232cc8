#pragma once
#include <QSet>
#include <QString>

class LogCursor;

// Which calls the log holds on which band, for the spot intake. It reads a cursor over every
// band (never the log window's own view) and reads it again only when that cursor's rows have
// changed, so a flood of spots costs a lookup each, not a pass over the log each.
class WorkedCalls {
  public:
    explicit WorkedCalls(const LogCursor& allBands) : cursor_(allBands) {}

    // A QSO with exactly this call (case counts) on the band; an empty band: on any band.
    bool worked(const QString& call, const QString& band);
    // Another contest was opened: its table may restart the change count we compare.
    void forget() { seen_ = -1; }

  private:
    const LogCursor& cursor_;
    qint64 seen_ = -1;
    QString seenPath_;
    QSet<QString> calls_;
    QSet<QString> callsOnBand_; // call, a line feed, band
};
