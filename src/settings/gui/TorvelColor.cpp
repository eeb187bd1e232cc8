/*
 * Paints the swatch as its colour inside a one-pixel black frame, and on a double click runs the
 * replaceable picker. Also converts colours to and from the settings file's packed form.
 */
#include "TorvelColor.h"

#include <QColorDialog>
#include <QPainter>

std::function<QColor(const QColor&)> TTorvelColor::pickColor = [](const QColor& initial) {
    return QColorDialog::getColor(initial);
};

TTorvelColor::TTorvelColor(QWidget* parent) : QWidget(parent) {
    setFixedSize(30, 16);
}

void TTorvelColor::setColor(const QColor& color) {
    color_ = color;
    update();
}

void TTorvelColor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TTorvelColor::mouseDoubleClickEvent(QMouseEvent*) {
    const QColor c = pickColor(color_);
    // A cancelled pick gives an invalid colour; neither that nor an unchanged colour emits
    // OnChange.
    if (!c.isValid() || c == color_) return;
    setColor(c);
    emit OnChange(c);
}

// Red sits in the low byte: 0x0000FF gives pure red.
QColor FromBgr(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 ToBgr(const QColor& c) {
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}
