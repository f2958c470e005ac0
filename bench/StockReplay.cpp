// SPDX-License-Identifier: GPL-3.0-or-later
#include "StockReplay.h"

#include "Measure.h"

#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>

#include <memory>
#include <stdexcept>

namespace {
// Records what one operation changes in the program's fields and scroll bars, and plays it back on
// their partners in a stock window. The StockReplay constructor takes a snapshot, runs the
// operation with a handler on each field's text, and closes a step at each new text by comparing
// with the snapshot before. Run walks these steps in order, and EndsAsProgram compares the outcome
// with the final snapshot. The replay keeps a pointer to the PairedControls and to the stock
// controls, so both must outlive it.
FieldState StateOf(const QLineEdit* field)
{
    const QPalette& p = field->palette();
    return {field->text(), p.color(QPalette::Base), p.color(QPalette::Window),
            p.color(QPalette::Text)};
}

ScrollState StateOf(const QScrollBar* bar)
{
    return {bar->minimum(), bar->maximum(), bar->value()};
}

// Leaves the text out: a new text ends a step, while colour changes are gathered inside one.
bool SameColours(const FieldState& a, const FieldState& b)
{
    return a.base == b.base && a.window == b.window && a.ink == b.ink;
}

// As a program sets a field's colours: the palette it has, three roles changed.
void SetColours(QLineEdit* field, const FieldState& look)
{
    // Works on a copy and sets it once, so the other roles are kept and the field handles one
    // palette change instead of three.
    QPalette p = field->palette();
    p.setColor(QPalette::Base, look.base);
    p.setColor(QPalette::Window, look.window);
    p.setColor(QPalette::Text, look.ink);
    field->setPalette(p);
}

void SetScrollBar(QScrollBar* bar, const ScrollState& state)
{
    // The range comes first because setValue clamps to the range in force. Going from 0..10 to
    // 0..100 with value 50, the other order would leave the bar at 10.
    bar->setRange(state.min, state.max);
    bar->setValue(state.value);
}

// Where every control of a window is and whether it is shown.
std::vector<std::pair<QRect, bool>> Arrangement(QWidget* window)
{
    std::vector<std::pair<QRect, bool>> out;
    // Asks whether the control would show if the window did, so the answer does not depend on the
    // window itself being on screen.
    for (const QWidget* control : window->findChildren<QWidget*>())
        out.emplace_back(control->geometry(), control->isVisibleTo(window));
    return out;
}

// Each control of a kind in the program's window, with the stock window's of the same name.
template <typename Control>
std::vector<std::pair<Control*, Control*>> Paired(QWidget* program, QWidget* stock,
                                                  const char* kind)
{
    std::vector<std::pair<Control*, Control*>> pairs;
    for (Control* control : program->findChildren<Control*>()) {
        auto* other = stock->findChild<Control*>(control->objectName());
        if (!other)
            throw std::runtime_error(std::string("no ") + kind + " " +
                                     control->objectName().toStdString() + " in the stock window");
        pairs.emplace_back(control, other);
    }
    return pairs;
}

// Disconnects what it holds when the recording ends, also by an exception.
struct Connections {
    std::vector<QMetaObject::Connection> held;
    ~Connections()
    {
        for (const QMetaObject::Connection& c : held)
            QObject::disconnect(c);
    }
};
} // namespace

PairedControls::PairedControls(QWidget* program, QWidget* stock)
    : program_(program), fields_(Paired<QLineEdit>(program, stock, "field")),
      scrollBars_(Paired<QScrollBar>(program, stock, "scroll bar"))
{
}

// Both windows give lists of the same length and order, one entry for each pair. That lets a state
// of the program be compared with one of the stock window, or applied to it, by index.
SheetState PairedControls::State(bool stock) const
{
    SheetState state;
    for (const auto& [program, other] : fields_)
        state.fields.push_back(StateOf(stock ? other : program));
    for (const auto& [program, other] : scrollBars_)
        state.scrollBars.push_back(StateOf(stock ? other : program));
    return state;
}

// Expects a state taken from these same pairs, since its entries are looked up by pair number.
void PairedControls::ShowOnStock(const SheetState& state) const
{
    for (size_t i = 0; i < fields_.size(); ++i) {
        QLineEdit* field = fields_[i].second;
        const FieldState now = StateOf(field);
        if (now.text != state.fields[i].text)
            field->setText(state.fields[i].text);
        if (!SameColours(now, state.fields[i]))
            SetColours(field, state.fields[i]);
    }
    for (size_t i = 0; i < scrollBars_.size(); ++i) {
        if (StateOf(scrollBars_[i].second) != state.scrollBars[i])
            SetScrollBar(scrollBars_[i].second, state.scrollBars[i]);
    }
}

StockReplay::StockReplay(const PairedControls& controls, std::vector<BareRead> reads,
                         const std::function<void()>& operation)
    : controls_(&controls), reads_(std::move(reads))
{
    std::vector<std::unique_ptr<OpenCounter>> opens;
    for (const BareRead& read : reads_)
        opens.push_back(std::make_unique<OpenCounter>(read.path));
    const auto arrangement = Arrangement(controls.Program());
    before_ = controls.ProgramState();

    // A step ends where a field takes a new text: what changed since the step before (the
    // reads, the scroll bars, the colours) comes first, as it did in the program.
    SheetState last = before_;
    // Running totals over all steps; endStep needs them to tell a file's first open from a later
    // one.
    opened_.assign(reads_.size(), 0);
    const auto endStep = [&](QLineEdit* field, const QString& text) {
        Step step;
        for (size_t i = 0; i < opens.size(); ++i) {
            const int n = opens[i]->Take();
            // With `once`, a file counts one read in the first step that saw it opened and none
            // afterwards. Opens of 2, 0 and 1 in three steps give reads of 1, 0, 0 with it and 2,
            // 0, 1 without. The total is raised only after this test, or the first open would look
            // like a repeat.
            step.reads.push_back(reads_[i].once ? (opened_[i] == 0 && n > 0 ? 1 : 0) : n);
            opened_[i] += n;
        }
        const SheetState now = controls.ProgramState();
        for (size_t i = 0; i < now.scrollBars.size(); ++i) {
            // The state comes from the program's bar, but the target stored is its stock partner.
            // Only the net change counts: a bar that moved and came back within the step is not
            // recorded.
            if (now.scrollBars[i] != last.scrollBars[i])
                step.scrollBars.emplace_back(controls.ScrollBars()[i].second, now.scrollBars[i]);
        }
        for (size_t i = 0; i < now.fields.size(); ++i) {
            if (!SameColours(now.fields[i], last.fields[i]))
                step.colours.emplace_back(controls.Fields()[i].second, now.fields[i]);
        }
        step.field = field;
        step.text = text;
        steps_.push_back(std::move(step));
        // Makes this snapshot the base of the next step, so that a change is recorded once and not
        // again in each later step.
        last = now;
    };
    {
        // Lives only as long as the operation runs. The handlers refer to endStep, a local of this
        // constructor, while the program's fields live on, so a connection left behind would call
        // into an object that is gone.
        Connections connections;
        for (const auto& [program, stock] : controls.Fields())
            connections.held.push_back(QObject::connect(
                program, &QLineEdit::textChanged,
                [&endStep, stock = stock](const QString& text) { endStep(stock, text); }));
        operation();
    }
    // Reads, scroll bars and colours that follow the last new text have no signal to close them,
    // so this step without a field collects them. When no text changed, it is the only step.
    endStep(nullptr, QString());
    after_ = controls.ProgramState();
    // The lists are compared whole, so a control more or fewer also makes this false.
    onlyLoadSheet_ = Arrangement(controls.Program()) == arrangement;
}

// Applies the changes to whatever the stock window shows, so Restore has to come before each run.
// Otherwise a setter may meet the value already in place and do less work than the recorded
// change.
void StockReplay::Run() const
{
    for (const Step& step : steps_) {
        for (size_t i = 0; i < step.reads.size(); ++i) {
            for (int n = 0; n < step.reads[i]; ++n)
                reads_[i].read();
        }
        for (const auto& [bar, state] : step.scrollBars)
            SetScrollBar(bar, state);
        for (const auto& [field, look] : step.colours)
            SetColours(field, look);
        if (step.field)
            step.field->setText(step.text);
    }
}

// Although const, this leaves the stock window in its final state, so a further run needs its own
// Restore.
bool StockReplay::EndsAsProgram() const
{
    Restore();
    Run();
    return controls_->StockState() == after_;
}

std::string StockReplay::Describe() const
{
    int texts = 0;
    int bars = 0;
    int colours = 0;
    std::vector<int> reads(reads_.size());
    for (const Step& step : steps_) {
        // The closing step has no field, so four steps give three texts.
        texts += step.field ? 1 : 0;
        bars += int(step.scrollBars.size());
        colours += int(step.colours.size());
        for (size_t i = 0; i < reads.size(); ++i)
            reads[i] += step.reads[i];
    }
    std::string text = std::to_string(texts) + " texts, " + std::to_string(bars) +
                       " scroll-bar changes, " + std::to_string(colours) + " colours";
    for (size_t i = 0; i < reads_.size(); ++i) {
        text += ", " + std::to_string(reads[i]) + " " + reads_[i].label +
                (reads[i] == 1 ? " read" : " reads");
        // The two counts differ only for a file marked `once`: three opens give "1 settings read
        // (the program opens it 3 times)".
        if (opened_[i] != reads[i])
            text += " (the program opens it " + std::to_string(opened_[i]) + " times)";
    }
    return text;
}
