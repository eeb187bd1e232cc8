#pragma once
#include <functional>

class ContestFile;
struct QsoRecord;

// Who hears of every QSO the log stores, corrects or deletes, whichever path made the change
// (the entry line, the grid, the tool): the station's broadcast to its other programs.
namespace QsoEvents {
enum class Change { Added, Replaced, Deleted };
// The record as stored (for a delete: as it was), with its rowId.
using Listener = std::function<void(Change, const ContestFile&, const QsoRecord&)>;

// One listener at a time; an empty one stops the telling.
void SetListener(Listener listener);
bool HasListener();
void Tell(Change change, const ContestFile& contest, const QsoRecord& record);
} // namespace QsoEvents
