#pragma once

#include "controls/FileDialog.h"
#include "ui_Unit1.h"

#include <QMainWindow>

class QCloseEvent;

// The main window: it holds the load sheet (its sliders and value fields are the only
// storage of the load values) and carries the handlers of its controls. The handlers
// are defined in the source file of their subject (core/, files/, ui/).
class TForm1 : public QMainWindow, public Ui_TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Built when first used.
    LazyFileDialog OpenDialog1{FileDialog::Mode::Open, this};
    LazyFileDialog SaveDialog1{FileDialog::Mode::Save, this};

    // Creation handler, run by the start-up once all controls exist.
    void FormCreate(QObject* Sender);

    // Load sliders.
    void ScrollBar1Change(QObject* Sender);
    void ScrollBar2Change(QObject* Sender);
    void ScrollBar3Change(QObject* Sender);
    void ScrollBar4Change(QObject* Sender);
    void ScrollBar5Change(QObject* Sender);
    void ScrollBar6Change(QObject* Sender);

    // Cabin layouts.
    void RadioregularClick(QObject* Sender);
    void RadiocharterClick(QObject* Sender);

    // Weight units.
    void Radio_kgClick(QObject* Sender);
    void Radio_lbsClick(QObject* Sender);

    // Random load.
    void RadioFullClick(QObject* Sender);
    void RadioMiddleClick(QObject* Sender);
    void RadioEmptyClick(QObject* Sender);
    void btnloadClick(QObject* Sender);

    // Files.
    void SavePayload1Click(QObject* Sender);
    void LoadPayload1Click(QObject* Sender);
    void Btn_openClick(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BtnReportClick(QObject* Sender);

    // Windows and languages.
    void BitBtn2Click(QObject* Sender);
    void N1Click(QObject* Sender);
    void English1Click(QObject* Sender);
    void Settings1Click(QObject* Sender);
    void AboutClick(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyDesign();
    void WireEvents();
};

extern TForm1* Form1;
