#pragma once
#include <QDialog>
#include <initializer_list>

// The card of keyboard shortcuts: two groups of keys and what they do. Any key closes it.
class T_KeyboardShortcuts : public QDialog {
    Q_OBJECT
  public:
    explicit T_KeyboardShortcuts(QWidget* parent = nullptr);
    struct Line {
        const char* key;
        const char* action;
    };
    struct Group {
        const char* title;
        std::initializer_list<Line> lines;
    };
    static const std::initializer_list<Group>& groups();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};
