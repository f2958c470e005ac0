// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "harness/ScriptedDialogs.h"
#include "platform/Random.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

class QAbstractButton;

// Base of the GUI test classes: every test function starts with a fresh config folder
// (the settings file's home) and working folder, the globals at their start values,
// the scripted dialogs, fixed random draws and clock, and freshly created windows.
// A modal window that appears unexpectedly fails the test instead of hanging it.
class AppFixture : public QObject {
    Q_OBJECT
public:
    ScriptedDialogs dialogs;

    QString ConfigDir() const { return config_->path(); }
    QString WorkDir() const { return work_->path(); }

    // Writes the settings file with the given content (bytes as they are).
    static void WriteSettings(const QByteArray& content);
    static QByteArray ReadFile(const QString& path);
    static void WriteFile(const QString& path, const QByteArray& content);

    // Expects exactly these boxes since the last check.
    void ExpectBoxes(const QList<ShownBox>& expected);
    void ExpectNoBox() { ExpectBoxes({}); }

    // While set, modal windows are the test's own business (a real dialog driven by it).
    bool allowModalWindows = false;

    // Creates the windows again (after a test changed the environment they start in).
    void RestartProgram();

protected slots:
    void init();
    void cleanup();

private:
    void CheckForModalWindow();

    MersenneRandom random_{[] { return std::uint64_t(20261215); }};

    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QTemporaryDir> work_;
    QTimer watchdog_;
    QStringList watchdogHits_;
};

// Shorthands for the box kinds.
ShownBox InfoBox(const QString& text);
ShownBox PlainBox(const QString& text);
ShownBox ErrorBox(const QString& text);
