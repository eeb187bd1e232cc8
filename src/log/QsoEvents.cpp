/*
 * Keeps one process-wide listener in a function-local static and passes each change to it; Tell
 * does nothing while the listener is empty.
 */
#include "QsoEvents.h"

namespace {
QsoEvents::Listener& listener() {
    static QsoEvents::Listener l;
    return l;
}
} // namespace

void QsoEvents::SetListener(Listener l) {
    listener() = std::move(l);
}

bool QsoEvents::HasListener() {
    return bool(listener());
}

void QsoEvents::Tell(Change change, const ContestFile& contest, const QsoRecord& record) {
    if (const Listener& l = listener()) l(change, contest, record);
}
