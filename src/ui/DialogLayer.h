#pragma once
#include <QObject>

// Dialogs stay above the tool windows. A tool window kept always on top sits in the window
// manager's upper layer, where it would cover a dialog opened under it (and the dialog's
// buttons); while one is shown, every dialog opens in that layer too, above it.
class TDialogLayer : public QObject {
  public:
    // Watches the windows of the application while it lives.
    explicit TDialogLayer(QObject* parent);
    // A dialog or a modal window, which the operator must be able to answer.
    static bool isDialog(const QWidget* window);
    // A window of ours, other than `except`, shown in the upper layer.
    static bool upperLayerShown(const QWidget* except);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
