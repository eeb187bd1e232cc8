#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

// Message boxes, Yes/No questions and input boxes.
class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual void showMessage(const QString& text) = 0;
    virtual bool askYesNo(const QString& text) = 0;
    // Empty optional when the operator cancels.
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                            const QString& initial) = 0;
    // An input box that takes at most maxLength characters as they are typed. A prompter
    // without such a box cuts the answer instead.
    virtual std::optional<QString> inputLine(const QString& caption, const QString& prompt,
                                             const QString& initial, int maxLength) {
        auto answer = inputBox(caption, prompt, initial);
        if (answer) answer->truncate(maxLength);
        return answer;
    }
};

// Test double: records everything it is shown and answers from queues
// (No and cancel when a queue is empty).
class RecordingPrompter : public Prompter {
  public:
    void showMessage(const QString& text) override { messages.push_back(text); }
    bool askYesNo(const QString& text) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& initial) override;
    // Records the limit; the queued answer is cut to it, as the real box would take it.
    std::optional<QString> inputLine(const QString& caption, const QString& prompt,
                                     const QString& initial, int maxLength) override;

    QStringList messages;
    QStringList questions;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> inputs;
    QList<int> inputLimits; // of each inputLine
};
