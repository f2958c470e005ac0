// SPDX-License-Identifier: GPL-3.0-or-later
#include "harness/AppFixture.h"

#include "controls/Application.h"
#include "harness/SystemFiles.h"
#include "model/Globals.h"
#include "model/SettingsFile.h"
#include "pictures/PictureLibrary.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

ShownBox InfoBox(const QString& text)
{
    return {ShownBox::Kind::Information, text};
}

ShownBox PlainBox(const QString& text)
{
    return {ShownBox::Kind::Message, text};
}

ShownBox ErrorBox(const QString& text)
{
    return {ShownBox::Kind::Error, text};
}

void AppFixture::init()
{
    config_ = std::make_unique<QTemporaryDir>();
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid() && work_->isValid());
    SetConfigFolder(NativePath(config_->path()));
    QDir::setCurrent(work_->path());

    SetAppTitle(QStringLiteral("Kestavo"));
    dialogs.Reset();
    SetDialogs(&dialogs);
    watchdogHits_.clear();
    allowModalWindows = false;
    watchdog_.setInterval(20);
    connect(&watchdog_, &QTimer::timeout, this, &AppFixture::CheckForModalWindow,
            Qt::UniqueConnection);
    watchdog_.start();

    // Fixed draws and a fixed moment, so that loads and report bytes can be compared.
    random_ = MersenneRandom([] { return std::uint64_t(20261215); });
    SetRandomSource(&random_);
    SetClockForTests([] { return std::time_t(1797379200); }); // 2026-12-16 00:00:00 UTC

    ResetGlobals();
    SetPictureLibraryFolder(QString());
    CreateForms();
}

void AppFixture::cleanup()
{
    DestroyForms();
    watchdog_.stop();
    SetDialogs(nullptr);
    SetRandomSource(nullptr);
    SetClockForTests(nullptr);
    QDir::setCurrent(QDir::tempPath());
    const QStringList problems = dialogs.Problems() + watchdogHits_;
    work_.reset();
    config_.reset();
    if (!problems.isEmpty())
        QFAIL(qPrintable(problems.join(QStringLiteral("; "))));
}

void AppFixture::RestartProgram()
{
    DestroyForms();
    ResetGlobals();
    CreateForms();
}

void AppFixture::CheckForModalWindow()
{
    if (allowModalWindows)
        return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        watchdogHits_.append(
            QStringLiteral("unexpected modal window: %1").arg(modal->windowTitle()));
        modal->close();
    }
}

void AppFixture::WriteSettings(const QByteArray& content)
{
    WriteFile(SettingsFilePath(), content);
}

QByteArray AppFixture::ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void AppFixture::WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(content), content.size());
}

void AppFixture::ExpectBoxes(const QList<ShownBox>& expected)
{
    const QList<ShownBox> shown = dialogs.TakeBoxes();
    auto describe = [](const QList<ShownBox>& boxes) {
        QStringList out;
        for (const ShownBox& b : boxes)
            out.append(QStringLiteral("%1:%2").arg(int(b.kind)).arg(b.text));
        return out.join(QStringLiteral(" | "));
    };
    QVERIFY2(
        shown == expected,
        qPrintable(
            QStringLiteral("shown [%1], expected [%2]").arg(describe(shown), describe(expected))));
}
