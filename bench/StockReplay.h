// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QScrollBar;
class QWidget;

// What the screen shows of a load sheet: each value field's text and colours, each
// scroll bar's range and position.
struct FieldState {
    QString text;
    QColor base;
    QColor window;
    QColor ink;
    bool operator==(const FieldState&) const = default;
};

struct ScrollState {
    int min = 0;
    int max = 0;
    int value = 0;
    bool operator==(const ScrollState&) const = default;
};

struct SheetState {
    std::vector<FieldState> fields;
    std::vector<ScrollState> scrollBars;
    bool operator==(const SheetState&) const = default;
};

// The value fields and scroll bars of the program's main window, each paired with the
// control of the same name in the stock window.
class PairedControls {
public:
    // Throws std::runtime_error when a control has no counterpart of its kind.
    PairedControls(QWidget* program, QWidget* stock);

    SheetState ProgramState() const { return State(false); }
    SheetState StockState() const { return State(true); }
    // Makes the stock window show `state`, setting only what differs.
    void ShowOnStock(const SheetState& state) const;

    const std::vector<std::pair<QLineEdit*, QLineEdit*>>& Fields() const { return fields_; }
    const std::vector<std::pair<QScrollBar*, QScrollBar*>>& ScrollBars() const
    {
        return scrollBars_;
    }
    QWidget* Program() const { return program_; }

private:
    SheetState State(bool stock) const;

    QWidget* program_;
    std::vector<std::pair<QLineEdit*, QLineEdit*>> fields_;
    std::vector<std::pair<QScrollBar*, QScrollBar*>> scrollBars_;
};

// A file an operation reads, and how the stock window reads it: bare, where the program
// opened it, once per open, or only at the first open where the operation must read the
// file once and the program opens it again for checks of its own.
struct BareRead {
    std::string label; // "settings"
    QString path;
    std::function<void()> read;
    bool once = false;
};

// What one run of an operation changed on the program's screen, in order, with the file
// reads made in between: recorded once (an untimed run), then replayed on the stock
// window with Qt's own calls, so that the stock window does the same reads and shows the
// same texts, colours and scroll bars, each changed only where it changes.
class StockReplay {
public:
    // Runs `operation` once, from the state the program's window is in.
    StockReplay(const PairedControls& controls, std::vector<BareRead> reads,
                const std::function<void()>& operation);

    // The stock window as the program's window was before the operation (untimed).
    void Restore() const { controls_->ShowOnStock(before_); }
    // The operation on the stock window.
    void Run() const;

    // Restores and runs once: true when the stock window then shows what the program's
    // window showed after the operation.
    bool EndsAsProgram() const;
    // The program changed nothing else of its window (no control moved, shown or hidden).
    bool OnlyTheLoadSheetChanged() const { return onlyLoadSheet_; }
    // "6 texts, 3 scroll-bar changes, 0 colours, 2 settings reads", for the summary.
    std::string Describe() const;

private:
    struct Step {
        std::vector<int> reads; // of each file in reads_, since the step before
        std::vector<std::pair<QScrollBar*, ScrollState>> scrollBars;
        std::vector<std::pair<QLineEdit*, FieldState>> colours;
        QLineEdit* field = nullptr; // the field whose text changes last in the step
        QString text;
    };

    const PairedControls* controls_;
    std::vector<BareRead> reads_;
    SheetState before_;
    SheetState after_;
    std::vector<Step> steps_;
    std::vector<int> opened_; // each file's opens by the program
    bool onlyLoadSheet_ = true;
};
