#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

// A colour swatch of 30 × 16; a double click asks for a new colour.
class TTorvelColor : public QWidget {
    Q_OBJECT
  public:
    explicit TTorvelColor(QWidget* parent = nullptr);
    QColor color() const { return color_; }
    // Sets the colour without OnChange.
    void setColor(const QColor& color);
    // Asks for a colour; invalid when cancelled. The colour dialog unless a test replaces it.
    static std::function<QColor(const QColor&)> pickColor;

  signals:
    void OnChange(const QColor& color);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    QColor color_ = Qt::black;
};

// Colours as the settings file holds them: 0x00BBGGRR.
QColor FromBgr(quint32 bgr);
quint32 ToBgr(const QColor& color);
