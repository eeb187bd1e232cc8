#include "DialogTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace {
// Icon, iconify, maximise and close buttons and the frame's margins of common window managers.
constexpr int FrameRoom = 140;
} // namespace

int TitleWidth(const QWidget* window) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + FrameRoom;
}

void FitWindowTitle(QWidget* window) {
    window->setMinimumWidth(TitleWidth(window));
}
