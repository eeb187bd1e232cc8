#include "DialogLayer.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>

TDialogLayer::TDialogLayer(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool TDialogLayer::isDialog(const QWidget* window) {
    if (!window->isWindow()) return false;
    return qobject_cast<const QDialog*>(window) || window->windowModality() != Qt::NonModal ||
           window->windowType() == Qt::Dialog;
}

bool TDialogLayer::upperLayerShown(const QWidget* except) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && !isDialog(w) &&
            w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::Popup && w->windowType() != Qt::SplashScreen)
            return true;
    return false;
}

bool TDialogLayer::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes after the native window is made and before it is mapped: the
    // layer is set on the way to the screen, without making the window anew.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!isDialog(w) || !w->windowHandle()) return false;
    QWindow* handle = w->windowHandle();
    const bool upper = upperLayerShown(w);
    Qt::WindowFlags flags = handle->flags();
    if (upper != flags.testFlag(Qt::WindowStaysOnTopHint))
        handle->setFlags(flags.setFlag(Qt::WindowStaysOnTopHint, upper));
    return false;
}
