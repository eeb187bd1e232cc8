/*
 * Answers worked-before questions from two sets, one of calls and one of call and band keys, which
 * are rebuilt from the cursor's rows whenever its generation or file path differs from the last
 * rebuild.
 */
#include "WorkedCalls.h"

#include "LogTable.h"

namespace {
QString key(const QString& call, const QString& band) {
    return call + '\n' + band;
}
} // namespace

bool WorkedCalls::worked(const QString& call, const QString& band) {
    if (!cursor_.active()) return false;
    const qint64 now = cursor_.generation();
    // A path check catches another file whose count happens to match the one stored.
    if (now != seen_ || cursor_.datPath() != seenPath_) {
        calls_.clear();
        callsOnBand_.clear();
        const RowList& rows = cursor_.rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString call = rows.string(i, Col::Call);
            calls_.insert(call);
            callsOnBand_.insert(key(call, rows.string(i, Col::Band)));
        }
        seen_ = now;
        seenPath_ = cursor_.datPath();
    }
    return band.isEmpty() ? calls_.contains(call) : callsOnBand_.contains(key(call, band));
}
