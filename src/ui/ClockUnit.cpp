/*
 * The clock window stores the texts that SetTexts receives and asks its child box to repaint. The
 * box's paint event calls the parent's render, which draws the chosen texts into a cached image
 * sized by PictureSize; the box then stretches that image over itself. Two checkable actions in
 * the right-click menu choose which texts appear, and toggling either one repaints the box.
 */
#include "ClockUnit.h"

#include "core/Rounding.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

TClockBox::TClockBox(QWidget* parent) : QWidget(parent) {
    setObjectName("Clock");
    // The picture covers every pixel: nothing under it needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TClockBox::paintEvent(QPaintEvent*) {
    auto* clock = qobject_cast<T_Clock*>(parentWidget());
    // The box draws only under a T_Clock; while the picture is null it fills with the clock's
    // window colour, because the opaque-paint attribute leaves nothing drawn beneath.
    if (!clock) return;
    const QImage& picture = clock->render();
    QPainter p(this);
    if (picture.isNull())
        p.fillRect(rect(), clock->palette().window());
    else
        p.drawImage(rect(), picture);
}

T_Clock::T_Clock(QWidget* parent) : QWidget(parent) {
    setObjectName("T_Clock");
    setWindowTitle(Caption);
    resize(200, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Clock = new TClockBox(this);
    layout->addWidget(Clock);
    PopupMenu = new QMenu(this);
    ShowQSOnumber = PopupMenu->addAction("Show QSO number");
    ShowTime = PopupMenu->addAction("Show time");
    for (QAction* a : {ShowQSOnumber, ShowTime}) {
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, Clock, qOverload<>(&QWidget::update));
    }
}

void T_Clock::SetTexts(const QString& time, const QString& number) {
    time_ = time;
    number_ = number;
    Clock->update();
}

void T_Clock::setShown(bool number, bool time) {
    ShowQSOnumber->setChecked(number);
    ShowTime->setChecked(time);
}

void T_Clock::contextMenuEvent(QContextMenuEvent* e) {
    PopupMenu->popup(e->globalPos());
}

// Worked example with both texts shown: a number of 40x20 and a time of 80x22 give 85 by 49.
QSize T_Clock::PictureSize(QSize number, QSize time, bool showNumber, bool showTime,
                           QSize previous) {
    if (showNumber && showTime)
        return QSize(std::max(number.width(), time.width()) + 5,
                     2 * std::max(number.height(), time.height()) + 5);
    if (showNumber) return number + QSize(5, 5);
    if (showTime) return time + QSize(5, 5);
    return previous;
}

const QImage& T_Clock::render() {
    const int boxHeight = std::max(1, Clock->height());
    // Arial whose character cell (ascent + descent) is as high as the box.
    QFont font("Arial");
    font.setPixelSize(boxHeight);
    const int cell = std::max(1, QFontMetrics(font).height());
    font.setPixelSize(std::max(1, boxHeight * boxHeight / cell));
    const QFontMetrics fm(font);
    const QSize number(fm.horizontalAdvance(number_), fm.height());
    const QSize time(fm.horizontalAdvance(time_), fm.height());
    const bool showNumber = ShowQSOnumber->isChecked(), showTime = ShowTime->isChecked();
    const QSize size = PictureSize(number, time, showNumber, showTime, picture_.size());
    // With neither text shown and no earlier picture, the size is empty and the null picture is
    // returned, which the box fills plainly.
    if (size.isEmpty()) return picture_;
    // The image is made anew only when its size changes; otherwise it is refilled and reused.
    if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
    picture_.fill(palette().window().color());
    QPainter p(&picture_);
    p.setFont(font);
    p.setPen(Qt::black);
    auto draw = [&](const QString& text, int y) { p.drawText(QPoint(1, y + fm.ascent()), text); };
    if (showNumber && showTime) {
        draw(number_, 1);
        // The time starts at half the height, rounded half to even: a height of 45 gives 22.5,
        // which rounds to 22.
        draw(time_, int(RoundHalfEven(size.height() / 2.0)));
    } else if (showNumber) {
        draw(number_, 1);
    } else if (showTime) {
        draw(time_, 1);
    }
    return picture_;
}

QString T_Clock::LongTimeText(const QTime& time) {
    // The zone name of the long format ('t', outside quotes) is no part of a clock's face.
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString plain;
    bool quoted = false;
    // Text inside single quotes is literal, so only a 't' outside quotes is dropped; the quote
    // marks themselves are kept. For example, "HH:mm:ss t" becomes "HH:mm:ss", after trimming.
    for (QChar c : format) {
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == 't') continue;
        plain += c;
    }
    return QLocale().toString(time, plain.trimmed());
}
