#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// The start-up window: picture, progress and version, up from the first moment until the
// main window shows.
class T_Uvod : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Width = 400;
    static constexpr int Height = 200;
    static constexpr int GaugeSteps = 30;

    explicit T_Uvod(QWidget* parent = nullptr);
    // Shows the window and paints it before the slow start-up work begins.
    void showAndPaint();
    void advance();
    // Closes the window once the main window is on the screen.
    void finish(QWidget* main);
    static QString versionLabel();
    // The program's picture: a long yagi under the name.
    static QPixmap picture(const QSize& size);

    QLabel* Picture;
    QLabel* Version;
    QProgressBar* Gauge;
};
