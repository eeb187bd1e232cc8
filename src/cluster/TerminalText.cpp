/*
 * Buffers the node's text as ended lines plus one open line until the view takes them. feed marks
 * a change, and take empties the buffer and clears the dropped and changed flags.
 */
#include "TerminalText.h"

void TerminalText::endLine() {
    ended_.push_back(current_);
    current_.clear();
    // Once more than MaxLines lines are waiting, the oldest is discarded and the next take reports
    // dropped.
    if (ended_.size() > size_t(MaxLines)) {
        ended_.pop_front();
        dropped_ = true;
    }
}

void TerminalText::feed(const QString& text) {
    if (text.isEmpty()) return;
    changed_ = true;
    for (const QChar c : text) {
        if (c == '\n' && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = c == '\r';
        if (c == '\r' || c == '\n') {
            endLine();
            continue;
        }
        current_ += c;
        if (current_.size() >= MaxLineChars) endLine();
    }
}

TerminalText::Update TerminalText::take() {
    Update u;
    u.lines.reserve(qsizetype(ended_.size()));
    for (QString& line : ended_)
        u.lines << std::move(line);
    ended_.clear();
    u.partial = current_;
    u.dropped = dropped_;
    dropped_ = false;
    changed_ = false;
    return u;
}
