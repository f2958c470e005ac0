// SPDX-License-Identifier: GPL-3.0-or-later
// Kestavo's benchmarks. Every figure is a ratio measured in the same run: each operation
// is timed in turn with the floor it must pay anyway (the file operations it is required
// to make, done bare), right after it, and the median of these paired ratios is reported;
// absolute times on a shared machine are noise, and pairing keeps a busy moment from
// landing on one side only. A second floor adds what Qt's own widgets cost: the same
// operation on a stock window (StockWindow), which makes the same reads and shows the same
// changes with Qt's own calls. Start-up and memory are compared with a bare Qt window.
#include "BenchDialogs.h"
#include "BigHome.h"
#include "Measure.h"
#include "ProgramStart.h"
#include "StockReplay.h"
#include "StockWindow.h"

#include "controls/Application.h"
#include "model/Globals.h"
#include "model/IniFile.h"
#include "model/SettingsFile.h"
#include "model/SimulatorSearch.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/SystemPlaces.h"
#include "ui/Startup.h"
#include "ui/form1/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

// ---- What the run found, printed as a summary at the end ----

// A figure against one of its floors: the median of the paired ratios, and its goal.
struct Ratio {
    const char* floor = ""; // "bare reads"
    double value = 0;
    double goal = 0;
};

struct Finding {
    std::string name;
    Ratio first;  // against the floor of the operation's own file work, or the bare window
    Ratio second; // against the stock window, or the window with a line of text
    std::string detail;
};

std::vector<Finding>& Findings()
{
    static std::vector<Finding> findings;
    return findings;
}

void Note(Finding finding)
{
    for (Finding& f : Findings()) {
        if (f.name == finding.name) {
            f = std::move(finding);
            return;
        }
    }
    Findings().push_back(std::move(finding));
}

std::string Format(const char* format, auto... values)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

std::string RatioText(const Ratio& r)
{
    return Format("%-12s %5.2fx (goal %.2fx) %-4s", r.floor, r.value, r.goal,
                  r.value <= r.goal ? "ok" : "MISS");
}

void PrintSummary()
{
    std::printf("\nKestavo against its floors, each the median of ratios paired in the same run "
                "(%s)\n",
                qPrintable(QGuiApplication::platformName()));
    for (const Finding& f : Findings())
        std::printf("  %-32s %s   %s\n      %s\n", f.name.c_str(), RatioText(f.first).c_str(),
                    RatioText(f.second).c_str(), f.detail.c_str());
    std::fflush(stdout);
}

// Every benchmark but start-up runs this many times when KESTAVO_BENCH_ITERATIONS says so
// (a profiler's run needs only a few).
int IterationsOr(int usual)
{
    const int asked = qEnvironmentVariableIntValue("KESTAVO_BENCH_ITERATIONS");
    return asked > 0 ? asked : usual;
}

// ---- The program under test ----

BenchDialogs dialogs;
std::unique_ptr<QTemporaryDir> workFolder;

TForm1& Form()
{
    return *Form1;
}

// Lets queued repaints happen outside the timed part.
void Settle()
{
    QCoreApplication::processEvents();
}

// The stock window beside the program's, and their load sheets' controls paired by name.
std::unique_ptr<StockWindow> stockWindow;
std::unique_ptr<PairedControls> pairedControls;

// Out of line and not merged with each other, so that a profile can tell the program's work
// from the stock window's.
[[gnu::noipa]] double TimeProgram(const std::function<void()>& operation)
{
    return TimeOf(operation);
}

[[gnu::noipa]] double TimeStock(const std::function<void()>& operation)
{
    return TimeOf(operation);
}

// One round of an operation on both windows, each from its starting state and each
// followed by its repaint; the program's floors right after the program's run.
struct Round {
    double program = 0;
    double programPaint = 0;
    double stock = 0;
    double stockPaint = 0;
};

Round PairedRound(int round, const std::function<void()>& start,
                  const std::function<void()>& operation, const StockReplay& replay,
                  const std::function<void()>& floors)
{
    Round r;
    const auto program = [&] {
        start();
        r.program = TimeProgram(operation);
        r.programPaint = TimeOf(Settle);
        floors();
    };
    const auto stock = [&] {
        replay.Restore();
        Settle();
        r.stock = TimeStock([&] { replay.Run(); });
        r.stockPaint = TimeOf(Settle);
    };
    // Every other round the stock window goes first, so that neither side always runs in
    // the caches the other left.
    if (round % 2 == 0) {
        program();
        stock();
    } else {
        stock();
        program();
    }
    return r;
}

// One figure's samples, round by round: the operation's time, its floor, their paired
// ratio, and the ratio to the stock window's run of the same operation (with both repaints
// too, where the round has them).
struct FigureSamples {
    Samples times;
    Samples floors;
    Samples ratios;
    Samples stockRatios;
    Samples stockPaintRatios;

    void Add(benchmark::State& state, double time, double floor, double stock)
    {
        times.Add(time);
        floors.Add(floor);
        ratios.Add(time / floor);
        stockRatios.Add(time / stock);
        state.SetIterationTime(time);
    }
    void Add(benchmark::State& state, const Round& r, double floor)
    {
        Add(state, r.program, floor, r.stock);
        stockPaintRatios.Add((r.program + r.programPaint) / (r.stock + r.stockPaint));
    }

    // The run's counters, and the figure's line in the summary: against its floor `floorName`
    // (goal 2x) and against the stock window (goal 1.1x).
    void Report(benchmark::State& state, std::string name, const char* floorName,
                std::string detail) const
    {
        state.counters["floor_us"] = floors.Median() * 1e6;
        state.counters["ratio"] = ratios.Median();
        state.counters["stock_ratio"] = stockRatios.Median();
        Note({std::move(name),
              {floorName, ratios.Median(), 2.0},
              {"stock window", stockRatios.Median(), 1.1},
              std::move(detail)});
    }
};

// The slider handlers that ran, by kind. The settings reads they are required to make: a
// passenger or the baggage handler reads twice (its own reload and its Recalculate), the
// cargo and the fuel handler once (their Recalculate).
struct HandlerRuns {
    int passenger = 0;
    int baggage = 0;
    int other = 0;
    int RequiredReads() const { return 2 * passenger + 2 * baggage + other; }
};
HandlerRuns handlerRuns;

void CountHandlerRuns()
{
    const auto wrap = [](ScrollBar* slider, int HandlerRuns::*kind) {
        slider->OnChange = [inner = slider->OnChange, kind](QObject* sender) {
            ++(handlerRuns.*kind);
            inner(sender);
        };
    };
    TForm1& f = Form();
    wrap(f.ScrollBar1, &HandlerRuns::passenger);
    wrap(f.ScrollBar2, &HandlerRuns::passenger);
    wrap(f.ScrollBar3, &HandlerRuns::passenger);
    wrap(f.ScrollBar5, &HandlerRuns::baggage);
    wrap(f.ScrollBar4, &HandlerRuns::other);
    wrap(f.ScrollBar6, &HandlerRuns::other);
}

// Runs `op` once and counts its settings-file reads twice: as the kernel saw them (opens
// of the file) and as the rules require them (from the handlers that ran, plus the reads
// the operation makes outside any handler, `direct`).
struct ReadCount {
    int observed = 0;
    int required = 0;
};

ReadCount CountSettingsReads(const std::function<void()>& op, int direct)
{
    OpenCounter opens(SettingsFilePath());
    handlerRuns = {};
    op();
    return {opens.Take(), handlerRuns.RequiredReads() + direct};
}

std::string ReadsText(const ReadCount& reads)
{
    if (reads.observed == reads.required)
        return Format("%d settings reads", reads.required);
    return Format("%d settings reads required, %d made", reads.required, reads.observed);
}

// The floor of the load sheet: the settings file read `n` times, as the program must,
// done bare: its two weights read through IniFile from a path known beforehand.
QByteArray settingsPath; // the system's bytes, as the program has it

void ReadSettings(int n)
{
    for (int i = 0; i < n; ++i) {
        IniFile ini(settingsPath);
        benchmark::DoNotOptimize(
            ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("person"), 0) +
            ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("bag"), 0));
    }
}

// The same reads the program's way, for comparison.
void LoadSettings(int n)
{
    for (int i = 0; i < n; ++i)
        LoadWeightSettings();
}

BareRead SettingsRead()
{
    return {"settings", ShownPath(settingsPath), [] { ReadSettings(1); }};
}

// What the stock window does for a figure, and whether it does what the program does:
// its settings reads counted by inotify as the program's are, and the screen it ends with.
std::string StockText(const StockReplay& replay, int requiredReads)
{
    replay.Restore();
    OpenCounter opens(ShownPath(settingsPath));
    replay.Run();
    const int made = opens.Take();
    std::string text = "stock window: " + replay.Describe();
    if (made != requiredReads)
        text += Format(" (%d settings reads required, %d made)", requiredReads, made);
    if (!replay.EndsAsProgram())
        text += " (IT ENDS SHOWING OTHER VALUES THAN THE PROGRAM)";
    if (!replay.OnlyTheLoadSheetChanged())
        text += " (THE PROGRAM CHANGED MORE THAN TEXTS, COLOURS AND SCROLL BARS)";
    Settle();
    return text;
}

// ---- One step of the economy slider ----

struct StepCase {
    const char* name;
    int baggageSlack; // the baggage this far below its limit before the step
    int cargoSlack;   // the cargo this far below its limit
    int economyTo;    // from 100
};

// Fewer passengers lower the baggage limit (and clamp a baggage at its limit); more
// passengers lower the cargo limit (and clamp a cargo at its limit).
const StepCase kStepCases[] = {
    {"economy step, nothing clamped", 100, 200, 99},
    {"economy step, baggage clamped", 0, 0, 99},
    {"economy step, cargo clamped", 0, 0, 101},
};

// 10 + 34 + 100 passengers; the same state every time it is called.
void SetStepStart(const StepCase& c)
{
    TForm1& f = Form();
    f.ScrollBar1->SetPosition(10);
    f.ScrollBar2->SetPosition(34);
    f.ScrollBar3->SetPosition(100);
    f.ScrollBar5->SetPosition(f.ScrollBar5->Max() - c.baggageSlack);
    f.ScrollBar4->SetPosition(f.ScrollBar4->Max() - c.cargoSlack);
    Settle();
}

void EconomyStep(benchmark::State& state, const StepCase& c)
{
    TForm1& f = Form();
    const auto step = [&] { f.ScrollBar3->SetPosition(c.economyTo); };
    SetStepStart(c);
    const ReadCount reads = CountSettingsReads(step, 0);
    SetStepStart(c);
    const StockReplay replay(*pairedControls, {SettingsRead()}, step);
    const std::string stock = StockText(replay, reads.required);

    FigureSamples figure;
    Samples withPaint, loadRatios;
    int round = 0;
    for (auto _ : state) {
        double floor = 0;
        double load = 0;
        const Round r = PairedRound(
            round++, [&] { SetStepStart(c); }, step, replay,
            [&] {
                floor = TimeOf([&] { ReadSettings(reads.required); });
                load = TimeOf([&] { LoadSettings(reads.required); });
            });
        figure.Add(state, r, floor);
        withPaint.Add(r.program + r.programPaint);
        loadRatios.Add(r.program / load);
    }
    state.counters["p99_ms"] = figure.times.Percentile(99) * 1e3;
    state.counters["p99_paint_ms"] = withPaint.Percentile(99) * 1e3;
    figure.Report(state, c.name, "bare reads",
                  Format("%s; %.2fx against LoadWeightSettings calls; p99 %.3f ms, %.3f ms with "
                         "its repaint; %s; %.2fx of it with both repaints",
                         ReadsText(reads).c_str(), loadRatios.Median(),
                         figure.times.Percentile(99) * 1e3, withPaint.Percentile(99) * 1e3,
                         stock.c_str(), figure.stockPaintRatios.Median()));
}

// ---- A random load ----

void EmptyCabin()
{
    TForm1& f = Form();
    f.ScrollBar1->SetPosition(0);
    f.ScrollBar2->SetPosition(0);
    f.ScrollBar3->SetPosition(0);
    f.ScrollBar4->SetPosition(0);
    Settle();
}

void RandomLoad(benchmark::State& state)
{
    TForm1& f = Form();
    f.RadioFull->SetChecked(true);
    const auto load = [&] { f.btnloadClick(f.btnload); };
    EmptyCabin();
    // Outside its handlers the random load reads the weights for its baggage target and
    // once more in its closing Recalculate.
    const ReadCount reads = CountSettingsReads(load, 2);
    EmptyCabin();
    const StockReplay replay(*pairedControls, {SettingsRead()}, load);
    const std::string stock = StockText(replay, reads.required);

    FigureSamples figure;
    int round = 0;
    for (auto _ : state) {
        double floor = 0;
        const Round r = PairedRound(round++, EmptyCabin, load, replay,
                                    [&] { floor = TimeOf([&] { ReadSettings(reads.required); }); });
        figure.Add(state, r, floor);
    }
    figure.Report(state, "random load (btnloadClick)", "bare reads",
                  Format("%s; median %.3f ms; %s; %.2fx of it with both repaints",
                         ReadsText(reads).c_str(), figure.times.Median() * 1e3, stock.c_str(),
                         figure.stockPaintRatios.Median()));
}

// ---- Payload files ----

struct Entry {
    QString section;
    QString key;
    QString value;
};

// The load sheet's worked example: 10 + 34 + 153 passengers, baggage 3940, cargo 18400,
// fuel 73000, in kilograms in the three-class cabin.
void SetWorkedExample()
{
    TForm1& f = Form();
    f.ScrollBar1->SetPosition(10);
    f.ScrollBar2->SetPosition(34);
    f.ScrollBar3->SetPosition(153);
    f.ScrollBar5->SetPosition(3940);
    f.ScrollBar4->SetPosition(18400);
    f.ScrollBar6->SetPosition(73000);
    Settle();
}

// The thirteen entries of a payload file of the load a window shows, as text: the
// program's window or the stock window, whose controls have the same names.
template <typename Window> QList<Entry> PayloadEntriesOf(const Window& w)
{
    const auto number = [](const QScrollBar* s) { return QString::number(s->value()); };
    return {
        {"Measure", "Unit", w.Radio_kg->isChecked() ? "kg" : "lbs"},
        {"Salon", "Unit", w.Radioregular->isChecked() ? "regular" : "charter"},
        {"Pax", "Pax_all", w.edt_pax->text()},
        {"Pax", "First", number(w.ScrollBar1)},
        {"Pax", "Buisness", number(w.ScrollBar2)},
        {"Pax", "Econom", number(w.ScrollBar3)},
        {"Pax", "Pax_weight", w.edt_pax_weight->text()},
        {"Pax", "Pax_cargo", number(w.ScrollBar5)},
        {"Load", "Cargo", number(w.ScrollBar4)},
        {"Load", "Fuel", number(w.ScrollBar6)},
        {"Load", "Payload", w.edt_weight->text()},
        {"Load", "TOW", w.edt_mtow->text()},
        {"Load", "ZFW", w.edt_zfw->text()},
    };
}

// The floor of a save: the same entries written into a file through IniFile.
void WritePayloadBare(const QString& path, const QList<Entry>& entries)
{
    IniFile ini(path);
    ini.StartEmpty();
    for (const Entry& e : entries)
        ini.WriteString(e.section, e.key, e.value);
    ini.UpdateFile();
}

// The floor of a load's file part: every entry read back through IniFile, as the loader
// reads them (text or integer).
int ReadPayloadBare(const QString& path, const QList<Entry>& entries)
{
    IniFile ini(path);
    int sum = 0;
    for (const Entry& e : entries)
        sum += ini.ReadString(e.section, e.key, QString()).size();
    return sum;
}

QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A save changes nothing on the screen: the stock window's save takes the entries from
// its own controls and writes them as the floor does.
void SavePayload(benchmark::State& state)
{
    TForm1& f = Form();
    SetWorkedExample();
    pairedControls->ShowOnStock(pairedControls->ProgramState());
    Settle();
    const QString path = workFolder->filePath(QStringLiteral("saved.ksv"));
    const QString floorPath = workFolder->filePath(QStringLiteral("floor.ksv"));
    const QString stockPath = workFolder->filePath(QStringLiteral("stock.ksv"));
    const QList<Entry> entries = PayloadEntriesOf(f);
    dialogs.answer = path;
    const auto save = [&] { f.SavePayload1Click(f.SavePayload1); };
    const auto stockSave = [&] { WritePayloadBare(stockPath, PayloadEntriesOf(*stockWindow)); };
    save();
    WritePayloadBare(floorPath, entries);
    stockSave();
    const bool same = ReadWhole(path) == ReadWhole(floorPath);
    const bool stockSame = ReadWhole(path) == ReadWhole(stockPath);

    FigureSamples figure;
    int round = 0;
    for (auto _ : state) {
        double t = 0;
        double floor = 0;
        double stock = 0;
        const auto program = [&] {
            t = TimeProgram(save);
            floor = TimeOf([&] { WritePayloadBare(floorPath, entries); });
        };
        if (round++ % 2 == 0) {
            program();
            stock = TimeStock(stockSave);
        } else {
            stock = TimeStock(stockSave);
            program();
        }
        figure.Add(state, t, floor, stock);
    }
    figure.Report(state, "payload save (SavePayload1Click)", "bare writes",
                  Format("floor: the same %lld entries written through IniFile%s; median %.3f ms; "
                         "stock window: its controls' entries written so%s",
                         static_cast<long long>(entries.size()), same ? "" : " (FILES DIFFER)",
                         figure.times.Median() * 1e3, stockSame ? "" : " (FILES DIFFER)"));
}

// The homes the open dialog's search reads: an empty one, and a large one; and the user's.
std::string userHome;
std::unique_ptr<QTemporaryDir> emptyHome;
std::unique_ptr<QTemporaryDir> bigHome;

// A payload load through the open dialog, on the empty home or on the big one. The dialog
// is made anew first, so that its first opening (the dialog built, the search of the home,
// the load) is measured on this home; the rounds that follow reuse the places it found.
void LoadPayload(benchmark::State& state, bool big)
{
    TForm1& f = Form();
    int folders = 0;
    if (big) {
        if (!bigHome) {
            bigHome = std::make_unique<QTemporaryDir>();
            folders = bigHome->isValid() ? BuildBigHome(bigHome->path()) : -1;
            if (folders < 0) {
                state.SkipWithError("the big home could not be laid out");
                return;
            }
        }
        qputenv("HOME", NativePath(bigHome->path()));
        qputenv("WINEPREFIX", NativePath(BigHomeWinePrefix(bigHome->path())));
    }
    SetWorkedExample();
    const QString path = workFolder->filePath(QStringLiteral("load.ksv"));
    const QList<Entry> entries = PayloadEntriesOf(f);
    WritePayloadBare(path, entries);
    const QString library = QStringLiteral(KESTAVO_BENCH_BIN_DIR "/Kestavo.dll");
    dialogs.answer = path;
    const auto load = [&] { f.LoadPayload1Click(f.LoadPayload1); };
    delete f.OpenDialog1.Get();
    Settle();
    // Timed apart from the rounds, so that a profile of the rounds leaves it out.
    const double first = TimeOf(load);
    const qsizetype offered = f.OpenDialog1->Places().size();
    // The search alone, from the cache as the first opening found it.
    Samples searches;
    for (int i = 0; i < 20; ++i)
        searches.Add(TimeOf([] { benchmark::DoNotOptimize(SimulatorPlaces(ThisSystemPlaces())); }));
    // Loading leaves the load it loaded, so every run starts from the same state. Outside
    // its handlers, the layout procedure's own Recalculate reads the settings.
    Settle();
    const ReadCount reads = CountSettingsReads(load, 1);
    Settle();
    const auto readFile = [&] { benchmark::DoNotOptimize(ReadPayloadBare(path, entries)); };
    // The layout switch loads the picture library anew.
    const auto readLibrary = [&] { benchmark::DoNotOptimize(ReadWhole(library)); };
    const StockReplay replay(*pairedControls,
                             {{"payload file", path, readFile, true},
                              SettingsRead(),
                              {"picture library", library, readLibrary}},
                             load);
    const std::string stock = StockText(replay, reads.required);

    FigureSamples figure;
    int round = 0;
    for (auto _ : state) {
        double floor = 0;
        const Round r = PairedRound(round++, Settle, load, replay, [&] {
            floor = TimeOf([&] {
                readFile();
                ReadSettings(reads.required);
                readLibrary();
            });
        });
        figure.Add(state, r, floor);
    }
    state.counters["first_ms"] = first * 1e3;
    state.counters["search_ms"] = searches.Median() * 1e3;
    const std::string home =
        big ? Format("the big home (%d folders made; %lld places offered)", folders,
                     static_cast<long long>(offered))
            : Format("an empty home (%lld places offered)", static_cast<long long>(offered));
    figure.Report(state, big ? "payload load, big home" : "payload load (LoadPayload1Click)",
                  "bare reads",
                  Format("floor: file read through IniFile, %s, picture library read; median "
                         "%.3f ms; %s; %.2fx of it with both repaints; %s: the first opening "
                         "%.2f ms (the dialog built, the search, the load), the search alone "
                         "%.2f ms",
                         ReadsText(reads).c_str(), figure.times.Median() * 1e3, stock.c_str(),
                         figure.stockPaintRatios.Median(), home.c_str(), first * 1e3,
                         searches.Median() * 1e3));
    if (big) {
        qputenv("HOME", NativePath(emptyHome->path()));
        qunsetenv("WINEPREFIX");
        // The places of this home stay out of what follows.
        delete f.OpenDialog1.Get();
    }
}

// ---- Start-up and memory, in separate processes ----

std::vector<std::string> ChildEnvironment(const QString& config)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            entry.rfind("HOME=", 0) != 0)
            env.push_back(entry);
    }
    // The user's own home: the programs start as they would for the user.
    env.push_back("HOME=" + userHome);
    env.push_back("XDG_CONFIG_HOME=" + config.toStdString());
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

void Startup(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X display: run under Xvfb (bash bench/run.sh)");
        return;
    }
    // The program starts with a settings file of its own, as after a first use.
    QTemporaryDir config;
    {
        QFile settings(config.filePath(QStringLiteral("Kestavo.ini")));
        if (!settings.open(QIODevice::WriteOnly) ||
            settings.write("[Settings]\r\nperson=80\r\nbag=20\r\n") < 0) {
            state.SkipWithError("cannot write the start-up settings file");
            return;
        }
    }
    const std::vector<std::string> env = ChildEnvironment(config.path());
    const std::string folder = workFolder->path().toStdString();
    const std::string kestavo = KESTAVO_BENCH_BIN_DIR "/Kestavo";
    const std::string bare = KESTAVO_BENCH_BIN_DIR "/BareWindow";

    Samples kestavoTimes, bareTimes, textTimes, kestavoRss, bareRss, textRss;
    Samples timeRatios, rssRatios, textTimeRatios, textRssRatios;
    std::vector<std::string> bareArgs{bare};
    try {
        // A first start of each warms the file cache and tells the window size.
        const StartupFigures first = MeasureStartup({kestavo}, env, folder);
        bareArgs = {bare, std::to_string(first.width), std::to_string(first.height)};
        std::vector<std::string> textArgs = bareArgs;
        textArgs.push_back("Kestavo 185300");
        MeasureStartup(bareArgs, env, folder);
        MeasureStartup(textArgs, env, folder);
        for (auto _ : state) {
            const StartupFigures k = MeasureStartup({kestavo}, env, folder);
            const StartupFigures b = MeasureStartup(bareArgs, env, folder);
            const StartupFigures t = MeasureStartup(textArgs, env, folder);
            kestavoTimes.Add(k.mapSeconds);
            bareTimes.Add(b.mapSeconds);
            textTimes.Add(t.mapSeconds);
            kestavoRss.Add(double(k.rssKiB));
            bareRss.Add(double(b.rssKiB));
            textRss.Add(double(t.rssKiB));
            timeRatios.Add(k.mapSeconds / b.mapSeconds);
            rssRatios.Add(double(k.rssKiB) / double(b.rssKiB));
            textTimeRatios.Add(k.mapSeconds / t.mapSeconds);
            textRssRatios.Add(double(k.rssKiB) / double(t.rssKiB));
            state.SetIterationTime(k.mapSeconds);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const double timeRatio = timeRatios.Median();
    const double rssRatio = rssRatios.Median();
    state.counters["bare_ms"] = bareTimes.Median() * 1e3;
    state.counters["time_ratio"] = timeRatio;
    state.counters["rss_MiB"] = kestavoRss.Median() / 1024;
    state.counters["bare_rss_MiB"] = bareRss.Median() / 1024;
    state.counters["rss_ratio"] = rssRatio;
    // Against the bare window, and against the same window showing one line of text, which
    // pays for Qt's font system as any window with text must (the goals).
    Note({"start-up to the window shown",
          {"bare window", timeRatio, 1.3},
          {"text window", textTimeRatios.Median(), 1.2},
          Format("median %.0f ms, bare window %.0f ms (%sx%s), with a line of text %.0f ms",
                 kestavoTimes.Median() * 1e3, bareTimes.Median() * 1e3,
                 bareArgs.size() > 1 ? bareArgs[1].c_str() : "?",
                 bareArgs.size() > 2 ? bareArgs[2].c_str() : "?", textTimes.Median() * 1e3)});
    Note({"resident memory after start-up",
          {"bare window", rssRatio, 1.3},
          {"text window", textRssRatios.Median(), 1.15},
          Format("median %.1f MiB, bare window %.1f MiB, with a line of text %.1f MiB",
                 kestavoRss.Median() / 1024, bareRss.Median() / 1024, textRss.Median() / 1024)});
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // A fresh config folder holding a settings file, as after the Settings window saved
    // its weights and an aircraft file was chosen; a fresh working folder for payloads.
    // An empty home, so that the open dialog's search finds what the benchmark lays out and
    // nothing of the machine's.
    QTemporaryDir config;
    workFolder = std::make_unique<QTemporaryDir>();
    emptyHome = std::make_unique<QTemporaryDir>();
    if (!config.isValid() || !workFolder->isValid() || !emptyHome->isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", NativePath(config.path()));
    userHome = qgetenv("HOME").toStdString();
    qputenv("HOME", NativePath(emptyHome->path()));
    qunsetenv("WINEPREFIX");
    QDir::setCurrent(workFolder->path());
    InitExecutablePath();

    QApplication app(argc, argv);
    SetAppTitle(QStringLiteral("Kestavo"));
    SetDialogs(&dialogs);
    MersenneRandom fixedDraws([] { return std::uint64_t(20261215); });
    SetRandomSource(&fixedDraws);
    SaveWeightSettings(QStringLiteral("80"), QStringLiteral("20"));
    AircraftCfgPath = workFolder->filePath(QStringLiteral("AirCraft.cfg"));
    StoreAircraftCfgPath();

    settingsPath = SettingsFilePath();

    CreateForms();
    ShowMainForm();
    // The stock window beside the program's, showing the same load sheet.
    stockWindow = std::make_unique<StockWindow>();
    stockWindow->Image1->setPixmap(Form().Image1->pixmap());
    stockWindow->move(Form().frameGeometry().right() + 16, Form().frameGeometry().top());
    stockWindow->show();
    try {
        pairedControls =
            std::make_unique<PairedControls>(Form().centralwidget, stockWindow->centralwidget);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    pairedControls->ShowOnStock(pairedControls->ProgramState());
    Settle();
    CountHandlerRuns();

    for (const StepCase& c : kStepCases)
        benchmark::RegisterBenchmark(c.name, EconomyStep, c)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(IterationsOr(2000));
    benchmark::RegisterBenchmark("random load", RandomLoad)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(IterationsOr(500));
    benchmark::RegisterBenchmark("payload save", SavePayload)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(IterationsOr(500));
    benchmark::RegisterBenchmark("payload load", LoadPayload, false)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(IterationsOr(500));
    benchmark::RegisterBenchmark("payload load, big home", LoadPayload, true)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(IterationsOr(500));
    benchmark::RegisterBenchmark("start-up", Startup)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();

    pairedControls.reset();
    stockWindow.reset();
    DestroyForms();
    SetDialogs(nullptr);
    SetRandomSource(nullptr);
    int failures = 0;
    for (const QString& box : dialogs.boxes) {
        std::fprintf(stderr, "unexpected message box: %s\n", qPrintable(box));
        ++failures;
    }
    benchmark::Shutdown();
    return failures == 0 ? 0 : 1;
}
