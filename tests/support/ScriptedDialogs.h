#pragma once

// A dialog seam for tests, passed to the window: every box or file dialog the window shows must
// have been expected by the test, in order. An unexpected one fails the test at once and returns a
// harmless answer, so a test can never hang on a modal box.

#include "ui/dialogs/DialogSeam.h"

#include <QStringList>
#include <QtTest>
#include <deque>
#include <functional>

namespace tavo::testing {

class ScriptedDialogs : public DialogSeam {
public:
    enum class Kind { Error, Message, Question, File };

    struct Shown {
        Kind kind;
        QString title;
        QString text;
        DialogAnswer preferred = DialogAnswer::Yes; // of a question: what Enter gives
    };

    // Expectations, consumed in order.
    void expectError() { script_.push_back({Kind::Error, DialogAnswer::Yes, {}, {}}); }
    void expectMessage() { script_.push_back({Kind::Message, DialogAnswer::Yes, {}, {}}); }
    void expectQuestion(DialogAnswer answer) {
        script_.push_back({Kind::Question, answer, {}, {}});
    }
    // Confirms the next file dialog with `path` (after `adjust` may change the state further,
    // e.g. the filter entry); an empty path cancels it.
    void expectFile(const QString& path, std::function<void(FileDialogState&)> adjust = {}) {
        script_.push_back({Kind::File, DialogAnswer::Yes, path, std::move(adjust)});
    }

    const std::vector<Shown>& shown() const { return shown_; }
    const Shown& last() const { return shown_.back(); }
    // The file dialog states as they were when each dialog was shown.
    const std::vector<FileDialogState>& fileDialogs() const { return fileDialogs_; }
    bool allConsumed() const { return script_.empty(); }
    void clear() {
        shown_.clear();
        fileDialogs_.clear();
    }

    void showError(QWidget*, const QString& title, const QString& text) override {
        take(Kind::Error, title, text);
    }
    void showMessage(QWidget*, const QString& title, const QString& text) override {
        take(Kind::Message, title, text);
    }
    DialogAnswer askYesNo(QWidget*, const QString& title, const QString& text,
                          DialogAnswer preferred = DialogAnswer::Yes) override {
        const Step* step = take(Kind::Question, title, text);
        shown_.back().preferred = preferred;
        return step ? step->answer : DialogAnswer::Closed;
    }
    bool runFileDialog(QWidget*, FileDialogState& state) override {
        fileDialogs_.push_back(state);
        const Step* step = take(Kind::File, state.title, state.filter);
        if (!step || step->path.isEmpty())
            return false;
        state.fileName = step->path;
        if (step->adjust)
            step->adjust(state);
        return true;
    }

private:
    struct Step {
        Kind kind;
        DialogAnswer answer;
        QString path;
        std::function<void(FileDialogState&)> adjust;
    };

    const Step* take(Kind kind, const QString& title, const QString& text) {
        shown_.push_back({kind, title, text});
        if (script_.empty() || script_.front().kind != kind) {
            QTest::qFail(
                qPrintable(QStringLiteral("unexpected dialog \"%1\": %2").arg(title, text)),
                __FILE__, __LINE__);
            return nullptr;
        }
        current_ = script_.front();
        script_.pop_front();
        return &current_;
    }

    std::deque<Step> script_;
    Step current_{};
    std::vector<Shown> shown_;
    std::vector<FileDialogState> fileDialogs_;
};

} // namespace tavo::testing
