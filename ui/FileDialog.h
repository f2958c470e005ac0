#pragma once

#include <QFileDialog>

// A lasting, Qt-drawn file dialog: it opens with the file name last chosen through it,
// adds the default extension to a typed name before the overwrite question, insists that
// the folder (and for opening, the file) exists, and makes the chosen file's folder the
// current directory.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };

    FileDialog(Mode mode, QWidget* parent = nullptr);

    // Shows the dialog through the dialog seam; false when cancelled.
    bool Execute();
    // The file chosen by the last Execute, "" when it was cancelled.
    QString FileName() const { return fileName_; }
    Mode DialogMode() const { return mode_; }

protected:
    void accept() override;

private:
    Mode mode_;
    QString fileName_;
    QString lastChosen_;
};
