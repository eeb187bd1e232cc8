#pragma once
#include "log/gui/LogHooks.h"

#include <QImage>
#include <QWidget>

class QAction;
class QMenu;

// The paint box of the clock: the picture stretched over the whole box.
class TClockBox : public QWidget {
    Q_OBJECT
  public:
    explicit TClockBox(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;
};

// The large clock: "#" and the next serial number over the UTC time, drawn into an
// off-screen picture in Arial as high as the box and stretched over it.
class T_Clock : public QWidget, public TClockHook {
    Q_OBJECT
  public:
    static constexpr const char* Caption = "Clock";
    explicit T_Clock(QWidget* parent = nullptr);

    // TClockHook: the log window's timer, every 500 ms while the clock shows.
    bool visible() const override { return isVisible(); }
    void SetTexts(const QString& time, const QString& number) override;
    // The options' "Show QSO number" and "Show time".
    void setShown(bool number, bool time);

    // Both texts: widest + 5 by twice the highest + 5; one: that text + 5 each way; neither:
    // the picture keeps its size.
    static QSize PictureSize(QSize number, QSize time, bool showNumber, bool showTime,
                             QSize previous);
    // Draws the picture for the box's client height; the box paints it.
    const QImage& render();
    const QImage& picture() const { return picture_; }
    QString timeText() const { return time_; }
    QString numberText() const { return number_; }
    // The time in the long time format of the system, without a zone name.
    static QString LongTimeText(const QTime& time);

    TClockBox* Clock;
    QMenu* PopupMenu;
    QAction* ShowQSOnumber;
    QAction* ShowTime;

  protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    QString time_, number_;
    QImage picture_;
};
