// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FileDialog.h"

#include "controls/Dialogs.h"
#include "platform/SimulatorFolders.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <algorithm>
#include <utility>

FileDialog::FileDialog(Mode mode, QWidget* parent) : QFileDialog(parent), mode_(mode)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setNameFilter(QStringLiteral("Kestavo's files (*.ksv)"));
    setDefaultSuffix(QStringLiteral("ksv"));
    setSizeGripEnabled(true);
    if (mode == Mode::Open) {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
        // Qt enables Open only for a name its filter lists, while Enter accepts any
        // existing file: the simulator's aircraft.cfg, typed under the *.ksv filter, gets
        // the button too. Connected after Qt's own update of the button, so this one has
        // the last word; the filter catches Qt's updates on other events (a folder
        // entered, a selection made).
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        name_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        openButton_ = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (openButton_ && name_) {
            connect(name_, &QLineEdit::textChanged, this, &FileDialog::EnableOpenForExistingFile);
            openButton_->installEventFilter(this);
        }
    } else {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite, false);
    }
}

bool FileDialog::Execute()
{
    if (!lastChosen_.isEmpty()) {
        setDirectory(QFileInfo(lastChosen_).absolutePath());
        selectFile(QFileInfo(lastChosen_).fileName());
    }
    if (mode_ == Mode::Open)
        OfferSimulatorFolders();
    fileName_ = Dialogs().Execute(*this);
    WithdrawSimulatorFolders();
    if (fileName_.isEmpty())
        return false;
    lastChosen_ = fileName_;
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}

QList<SidebarPlace> FileDialog::Places() const
{
    QList<SidebarPlace> places;
    if (mode_ == Mode::Open)
        for (const QString& folder : SimulatorFolders())
            places.append({folder, QString()});
    return places;
}

void FileDialog::accept()
{
    // Qt would add the default extension to a folder path typed relative to the dialog's
    // folder, and then not find that file: the folder is entered, as one picked in the list.
    if (const QString folder = TypedFolder(); !folder.isEmpty()) {
        setDirectory(folder);
        name_->clear();
        return;
    }
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        const QFileInfo info(files.constFirst());
        if (!info.isDir() && !info.absoluteDir().exists()) {
            QMessageBox::warning(
                this, windowTitle(),
                QStringLiteral("The folder of %1 does not exist.").arg(info.fileName()));
            return;
        }
    }
    QFileDialog::accept();
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == openButton_ && event->type() == QEvent::EnabledChange)
        EnableOpenForExistingFile();
    return QFileDialog::eventFilter(watched, event);
}

void FileDialog::EnableOpenForExistingFile()
{
    if (!openButton_ || openButton_->isEnabled())
        return;
    // The file that accept() would take: the typed name, with the default extension
    // where it has none.
    const QStringList files = selectedFiles();
    if ((files.size() == 1 && QFileInfo(files.constFirst()).isFile()) || !TypedFolder().isEmpty())
        openButton_->setEnabled(true);
}

// The folder that the typed name names, relative to the dialog's folder; "" for anything
// else.
QString FileDialog::TypedFolder() const
{
    if (!name_ || name_->text().isEmpty())
        return QString();
    const QFileInfo typed(directory(), name_->text());
    return typed.isDir() ? typed.absoluteFilePath() : QString();
}

// Searched afresh at each opening, so that a simulator installed meanwhile is there.
void FileDialog::OfferSimulatorFolders()
{
    QList<QUrl> urls = sidebarUrls();
    for (const QString& folder : SimulatorFolders()) {
        const QUrl url = QUrl::fromLocalFile(folder);
        if (!urls.contains(url)) {
            urls.append(url);
            offered_.append(url);
        }
    }
    if (!offered_.isEmpty())
        setSidebarUrls(urls);
}

void FileDialog::showEvent(QShowEvent* event)
{
    // Before Qt's own show event, which centres the dialog over its window.
    if (!offered_.isEmpty())
        WidenSideBar();
    QFileDialog::showEvent(event);
}

// A simulator's folder is known by its name, often longer than the side bar is wide: the
// dialog grows so that the side bar shows the names whole (up to half its width), and the
// file list keeps its width.
void FileDialog::WidenSideBar()
{
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* sideBar = findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    if (!splitter || !sideBar || splitter->count() != 2)
        return;
    QList<int> sizes = splitter->sizes();
    const int wanted = std::min(sideBar->sizeHintForColumn(0) + 2 * sideBar->frameWidth() +
                                    sideBar->verticalScrollBar()->sizeHint().width(),
                                (sizes[0] + sizes[1]) / 2);
    const int more = wanted - sizes[0];
    if (more <= 0)
        return;
    splitter->setSizes({wanted, sizes[1] - more});
    resize(width() + more, height());
}

// Qt keeps the side bar in its settings file when the dialog goes: the simulators found
// today stay out of it, the user's own entries stay in.
void FileDialog::WithdrawSimulatorFolders()
{
    if (offered_.isEmpty())
        return;
    QList<QUrl> urls = sidebarUrls();
    for (const QUrl& url : std::as_const(offered_))
        urls.removeAll(url);
    offered_.clear();
    setSidebarUrls(urls);
}

LazyFileDialog::LazyFileDialog(FileDialog::Mode mode, QWidget* parent)
    : mode_(mode), parent_(parent)
{
}

FileDialog* LazyFileDialog::Get() const
{
    if (!dialog_)
        dialog_ = new FileDialog(mode_, parent_);
    return dialog_;
}
