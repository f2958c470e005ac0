// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What the tests of the INI layer share (tst_inifile, and tst_inifile_posix for what only
// POSIX can arrange): a fresh folder of its own for every test function.

// The default a test reads where the file has no value.
extern const QString kDefault;

class IniFileFixture : public QObject {
    Q_OBJECT
protected slots:
    void init();

protected:
    QString Folder() const { return dir_->path(); }
    QString Path(const QString& name) const { return dir_->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};
