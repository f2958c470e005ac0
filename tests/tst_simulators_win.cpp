// SPDX-License-Identifier: GPL-3.0-or-later
// The simulators of a Windows machine, where Windows users have them: one in a Program Files
// folder of drive C:, one in the Steam library of the Steam that the registry names. The
// real open dialog offers both in its side bar (under Wine, C: is the prefix's own drive).
#include "harness/AppFixture.h"
#include "model/SimulatorSearch.h"
#include "ui/form1/Unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QUrl>

namespace {
const QString kMaker = QStringLiteral("C:/Program Files/Kestavo Test Maker");
const QString kProgramFilesSim = kMaker + QStringLiteral("/Velmora Flight");
const QString kSteam = QStringLiteral("C:/Kestavo Test Steam");
const QString kSteamSim = kSteam + QStringLiteral("/steamapps/common/Tarrow Skies");
const QString kAircraft = QStringLiteral("/SimObjects/Airplanes/Corvale Wide-Body");

// Steam's own key, opened where Qt does not create it (its parent exists everywhere).
QSettings SteamKey()
{
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
}

// Where each offered folder stands among the side bar's entries; -1 when it is not there.
qsizetype IndexOf(const QList<QUrl>& urls, const QString& folder)
{
    for (qsizetype i = 0; i < urls.size(); ++i) {
        if (urls[i].toLocalFile().compare(folder, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
} // namespace

class TestWindowsSimulators : public AppFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sideBarOffersTheSimulators();

private:
    QVariant oldSteamPath_;
};

void TestWindowsSimulators::init()
{
    AppFixture::init();
    for (const QString& sim : {kProgramFilesSim, kSteamSim})
        QVERIFY(QDir().mkpath(sim + kAircraft));
    QSettings key = SteamKey();
    oldSteamPath_ = key.value(QStringLiteral("Valve/Steam/SteamPath"));
    // As Steam writes it: lowercase, with forward slashes.
    key.setValue(QStringLiteral("Valve/Steam/SteamPath"), kSteam.toLower());
}

void TestWindowsSimulators::cleanup()
{
    QSettings key = SteamKey();
    if (oldSteamPath_.isValid())
        key.setValue(QStringLiteral("Valve/Steam/SteamPath"), oldSteamPath_);
    else
        key.remove(QStringLiteral("Valve/Steam/SteamPath"));
    QDir(kMaker).removeRecursively();
    QDir(kSteam).removeRecursively();
    AppFixture::cleanup();
}

// Steam's library first, then the drives; each simulator once, also at a second opening,
// and the side bar that Qt keeps keeps none of them.
void TestWindowsSimulators::sideBarOffersTheSimulators()
{
    const QStringList found = SimulatorFolders();
    FileDialog* dialog = Form1->OpenDialog1.Get();
    const QList<QUrl> own = dialog->sidebarUrls();
    QList<QUrl> shown;
    dialogs.inspectFileDialog = [&shown](QFileDialog& d) { shown = d.sidebarUrls(); };
    for (int i = 0; i < 2; ++i) {
        dialogs.fileAnswers = {QString()};
        dialog->Execute();
        QCOMPARE(shown.first(own.size()), own);
        const qsizetype steam = IndexOf(shown, kSteamSim);
        const qsizetype programFiles = IndexOf(shown, kProgramFilesSim);
        QVERIFY2(steam >= own.size() && programFiles > steam,
                 qPrintable(QStringLiteral("offered: ") + found.join(QStringLiteral(", "))));
        QCOMPARE(shown.count(shown[steam]), 1);
        QCOMPARE(dialog->sidebarUrls(), own);
    }
}

QTEST_MAIN(TestWindowsSimulators)
#include "tst_simulators_win.moc"
