// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/FileDialog.h"
#include "ui_Unit1.h"

#include <QMainWindow>
#include <QPointer>

class QCloseEvent;

// The main window: it holds the load sheet (its sliders and value fields are the only
// storage of the load values) and carries the handlers of its controls. Each group of
// handlers is defined in the source file of its subject, named above the group.
class TForm1 : public QMainWindow, public Ui_TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Built when first used.
    LazyFileDialog OpenDialog1{FileDialog::Mode::Open, this};
    LazyFileDialog SaveDialog1{FileDialog::Mode::Save, this};
    // OpenDialog1 with its side bar's places, this machine's simulators and their package
    // folders, searched at its first opening: OpenDialog.cpp.
    FileDialog* OpenDialogWithPlaces();

    // Creation handler, run by the start-up once all controls exist: Layouts.cpp.
    void FormCreate(QObject* Sender);

    // Load sliders: Sliders.cpp.
    void ScrollBar1Change(QObject* Sender);
    void ScrollBar2Change(QObject* Sender);
    void ScrollBar3Change(QObject* Sender);
    void ScrollBar4Change(QObject* Sender);
    void ScrollBar5Change(QObject* Sender);
    void ScrollBar6Change(QObject* Sender);

    // Cabin layouts: Layouts.cpp.
    void RadioregularClick(QObject* Sender);
    void RadiocharterClick(QObject* Sender);

    // Weight units: WeightUnits.cpp.
    void Radio_kgClick(QObject* Sender);
    void Radio_lbsClick(QObject* Sender);

    // Random load: RandomLoad.cpp.
    void RadioFullClick(QObject* Sender);
    void RadioMiddleClick(QObject* Sender);
    void RadioEmptyClick(QObject* Sender);
    void btnloadClick(QObject* Sender);

    // Payload files: Payload.cpp.
    void SavePayload1Click(QObject* Sender);
    void LoadPayload1Click(QObject* Sender);
    // The aircraft's AirCraft.cfg: AircraftCfg.cpp.
    void Btn_openClick(QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    // The load report: Report.cpp.
    void BtnReportClick(QObject* Sender);

    // Closing the program, and the Settings and About windows: Unit1.cpp.
    void BitBtn2Click(QObject* Sender);
    void Settings1Click(QObject* Sender);
    void AboutClick(QObject* Sender);
    // Interface languages: Languages.cpp.
    void N1Click(QObject* Sender);
    void English1Click(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyDesign();
    void WireEvents();

    // The dialog that was given the places found, searched once for it.
    QPointer<FileDialog> placesGivenTo_;
};

extern TForm1* Form1;
