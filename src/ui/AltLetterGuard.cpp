#include "AltLetterGuard.h"

#include <QApplication>
#include <QKeyEvent>

TAltLetterGuard::TAltLetterGuard(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool TAltLetterGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // AltGr may come as Ctrl+Alt: the characters it types are the operator's text.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::ControlModifier) ||
        key->text().isEmpty())
        return false;
    QKeyEvent bare(QEvent::KeyPress, key->key(), mods, key->nativeScanCode(),
                   key->nativeVirtualKey(), key->nativeModifiers(), QString(), key->isAutoRepeat(),
                   key->count());
    QApplication::sendEvent(watched, &bare);
    // The bare key went its whole way (up through the parents) already.
    key->accept();
    return true;
}
