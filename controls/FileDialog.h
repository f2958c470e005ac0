// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QUrl>

class QLineEdit;
class QPushButton;

// A folder that a file dialog's side bar offers beside the user's own entries; `label`
// shows in place of the folder's name ("" for the name itself).
struct SidebarPlace {
    QString path;
    QString label;
};

// A lasting file dialog, Qt-drawn on Linux, shown as the system's own on Windows by the
// real dialog seam (controls/FileDialogSettings.h; the places' labels are not shown there):
// it opens with the file name last chosen through it, adds the default extension to a
// typed name before the overwrite question, insists that the folder (and for opening, the
// file) exists, and makes the chosen file's folder the current directory. Its side bar
// also offers the places its window gives it. For opening, a typed name of any existing
// file enables its Open button, and a typed folder path is entered.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };

    FileDialog(Mode mode, QWidget* parent = nullptr);
    ~FileDialog() override;

    // The folders the side bar offers from the next opening on, in this order, after the
    // user's own entries; a folder already there is not offered twice. They are never kept
    // in Qt's record of the side bar.
    void SetPlaces(QList<SidebarPlace> places);
    const QList<SidebarPlace>& Places() const { return places_; }

    // Shows the dialog through the dialog seam; false when cancelled.
    bool Execute();
    // The file chosen by the last Execute, "" when it was cancelled.
    QString FileName() const { return fileName_; }

protected:
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OfferPlaces();
    void LabelPlaces();
    void WithdrawPlaces();
    void WidenSideBar();
    void EnableOpenForExistingFile();
    QString TypedFolder() const;

    Mode mode_;
    QString fileName_;
    QString lastChosen_;
    QList<SidebarPlace> places_;
    QList<QUrl> placeUrls_;
    // The side bar's entries this dialog added for its places, and all its entries as the
    // last opening left them.
    QList<QUrl> offered_;
    QList<QUrl> shownUrls_;
    QPointer<QLineEdit> name_;
    QPointer<QPushButton> openButton_;
};

// A file dialog of a window, built the first time it is used: a Qt file dialog costs more
// time and memory to build than the whole main window, and many sessions open none. The
// first time it opens it starts where a new Qt file dialog starts at that moment (Qt's
// last visited folder, else the current folder). The dialog belongs to the parent widget.
class LazyFileDialog {
public:
    LazyFileDialog(FileDialog::Mode mode, QWidget* parent);
    LazyFileDialog(const LazyFileDialog&) = delete;
    LazyFileDialog& operator=(const LazyFileDialog&) = delete;

    FileDialog* Get() const;
    FileDialog* operator->() const { return Get(); }
    operator FileDialog*() const { return Get(); }

private:
    FileDialog::Mode mode_;
    QPointer<QWidget> parent_;
    mutable QPointer<FileDialog> dialog_;
};
