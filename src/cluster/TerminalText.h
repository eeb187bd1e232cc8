#pragma once
#include <QString>
#include <QStringList>
#include <deque>

// What the terminal view shows of the node's text, kept bounded whatever arrives: CR, LF and
// CR LF each end one line, a line that never ends is broken at MaxLineChars, and of the lines
// ended since the view last looked only the last MaxLines are kept (the view holds no more).
// Feeding costs the length of the text; the view's work per look is bounded by the caps.
class TerminalText {
  public:
    static constexpr int MaxLines = 25 + 200; // the screen and its scroll-back
    static constexpr int MaxLineChars = 1024;

    void feed(const QString& text);

    // The lines ended since the last take (at most MaxLines, oldest first) and the unended line.
    struct Update {
        QStringList lines;
        QString partial;
        bool dropped = false; // older ended lines were left out
    };
    Update take();
    bool changed() const { return changed_; }

  private:
    void endLine();

    std::deque<QString> ended_;
    QString current_;
    bool afterCr_ = false; // an LF right after a CR ends no second line
    bool dropped_ = false;
    bool changed_ = false;
};
