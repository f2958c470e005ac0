// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FileDialog.h"

#include "controls/Dialogs.h"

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
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

namespace {
// The roles under which Qt's side bar keeps each entry's folder and whether the folder
// exists.
constexpr int kUrlRole = Qt::UserRole + 1;
constexpr int kEnabledRole = Qt::UserRole + 2;

// Qt's side bar shows each folder by its name, and names the entry afresh whenever its file
// model reports a change of the folder: a place's label is kept in the entry's accessible
// text instead, which Qt leaves alone and a screen reader reads, and drawn (and measured)
// here in place of the name. A folder that is gone is greyed, as Qt's own delegate does.
class SideBarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const QVariant enabled = index.data(kEnabledRole);
            enabled.isValid() && !enabled.toBool())
            option->state &= ~QStyle::State_Enabled;
        if (const QString label = index.data(Qt::AccessibleTextRole).toString(); !label.isEmpty())
            option->text = label;
    }
};

QAbstractItemView* SideBar(const QFileDialog& dialog)
{
    return dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
}
} // namespace

FileDialog::FileDialog(Mode mode, QWidget* parent) : QFileDialog(parent), mode_(mode)
{
    setOption(QFileDialog::DontUseNativeDialog);
    if (QAbstractItemView* sideBar = SideBar(*this))
        sideBar->setItemDelegate(new SideBarDelegate(sideBar));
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
        list_ = findChild<QAbstractItemView*>(QStringLiteral("listView"));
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
        const QFileInfo last(lastChosen_);
        const QString folder = last.absolutePath();
        const QString name = last.fileName();
        // The dialog keeps its folder, typed name and selection from one opening to the
        // next: when they are still as the last choice was set up there is nothing to
        // select, and Qt would lay the name out again and look it up in the folder's list.
        const bool unchanged = name_ && list_ && name_->text() == name &&
                               directory().absolutePath() == folder &&
                               list_->selectionModel()->selection() == selected_;
        // Set at every opening all the same: it is also Qt's last visited folder, where a
        // new dialog starts.
        setDirectory(folder);
        if (!unchanged) {
            selectFile(name);
            if (list_)
                selected_ = list_->selectionModel()->selection();
        }
    }
    OfferPlaces();
    fileName_ = Dialogs().Execute(*this);
    if (fileName_.isEmpty())
        return false;
    lastChosen_ = fileName_;
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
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

FileDialog::~FileDialog()
{
    // Before Qt's destructor writes the side bar into its settings file.
    WithdrawPlaces();
}

void FileDialog::SetPlaces(QList<SidebarPlace> places)
{
    WithdrawPlaces();
    places_ = std::move(places);
    placeUrls_.clear();
    for (const SidebarPlace& place : std::as_const(places_))
        placeUrls_.append(QUrl::fromLocalFile(place.path));
}

// The places stay in the side bar from one opening to the next; one the user removed from
// it comes back.
void FileDialog::OfferPlaces()
{
    if (places_.isEmpty())
        return;
    QList<QUrl> urls = sidebarUrls();
    // As the last opening left it, labels and all: the usual case, and the cheap one.
    if (urls == shownUrls_)
        return;
    bool added = false;
    for (const QUrl& url : std::as_const(placeUrls_)) {
        if (!urls.contains(url)) {
            urls.append(url);
            if (!offered_.contains(url))
                offered_.append(url);
            added = true;
        }
    }
    if (added)
        setSidebarUrls(urls);
    LabelPlaces();
    shownUrls_ = sidebarUrls();
}

// Each entry of a place with a label gets it; Qt makes the entries anew whenever the side
// bar's list is set or the user moves one.
void FileDialog::LabelPlaces()
{
    QAbstractItemView* sideBar = SideBar(*this);
    QAbstractItemModel* model = sideBar ? sideBar->model() : nullptr;
    if (!model)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const qsizetype place = placeUrls_.indexOf(index.data(kUrlRole).toUrl());
        if (place >= 0 && !places_[place].label.isEmpty())
            model->setData(index, places_[place].label, Qt::AccessibleTextRole);
    }
}

void FileDialog::showEvent(QShowEvent* event)
{
    // Before Qt's own show event, which centres the dialog over its window.
    if (!offered_.isEmpty())
        WidenSideBar();
    QFileDialog::showEvent(event);
}

// A place is known by its name or label, often longer than the side bar is wide: the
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

// Qt keeps the side bar in its settings file when the dialog goes: the places of this run
// stay out of it, the user's own entries stay in.
void FileDialog::WithdrawPlaces()
{
    if (offered_.isEmpty())
        return;
    QList<QUrl> urls = sidebarUrls();
    for (const QUrl& url : std::as_const(offered_))
        urls.removeAll(url);
    offered_.clear();
    shownUrls_.clear();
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
