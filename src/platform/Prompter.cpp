/*
 * Answers the test double's questions: each one is recorded in questions, then answered from the
 * front of its queue, with No or cancel once that queue is empty.
 */
#include "Prompter.h"

bool RecordingPrompter::askYesNo(const QString& text) {
    questions.push_back(text);
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> RecordingPrompter::inputBox(const QString& caption, const QString& prompt,
                                                   const QString&) {
    questions.push_back(caption + ": " + prompt);
    if (inputs.empty()) return std::nullopt;
    auto a = inputs.front();
    inputs.pop_front();
    return a;
}

std::optional<QString> RecordingPrompter::inputLine(const QString& caption, const QString& prompt,
                                                    const QString& initial, int maxLength) {
    // Only the limit is kept here; the base version asks through inputBox above and cuts the
    // queued answer to maxLength.
    inputLimits.push_back(maxLength);
    return Prompter::inputLine(caption, prompt, initial, maxLength);
}
