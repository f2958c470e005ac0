// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the system's common item dialogs (IFileOpenDialog, IFileSaveDialog), as Windows
// programs show them, told what the Qt dialog holds. Where the system cannot make one,
// the Qt-drawn dialog stands in.
#include "controls/FileDialogSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QWidget>

#include <string>
#include <vector>

#include <windows.h>

#include <shobjidl.h>

namespace {
// Owns one reference of a COM object.
template <typename T> class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com()
    {
        if (p_)
            p_->Release();
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T** put() { return &p_; }
    void** putVoid() { return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The shell's item for a folder; false where the folder is not there.
bool FolderItem(const QString& path, Com<IShellItem>& item)
{
    return SUCCEEDED(
        SHCreateItemFromParsingName(Native(path).c_str(), nullptr, IID_IShellItem, item.putVoid()));
}

QString RunQtDrawn(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

// COM for this thread, for as long as the dialog is up (Qt's Windows platform has it
// already; tests and the offscreen platform may not).
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }

private:
    HRESULT result_;
};
} // namespace

QString RunFileDialog(QFileDialog& dialog)
{
    const FileDialogSettings settings = SettingsOf(dialog);
    const ComScope com;
    Com<IFileDialog> native;
    if (FAILED(CoCreateInstance(settings.save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog,
                                nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, native.putVoid())))
        return RunQtDrawn(dialog);

    FILEOPENDIALOGOPTIONS options = 0;
    native->GetOptions(&options);
    // Files only, a folder that exists; the current folder is the program's to change.
    options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR;
    if (settings.fileMustExist)
        options |= FOS_FILEMUSTEXIST;
    if (settings.overwritePrompt)
        options |= FOS_OVERWRITEPROMPT;
    else
        options &= ~FILEOPENDIALOGOPTIONS(FOS_OVERWRITEPROMPT);
    native->SetOptions(options);

    std::vector<std::wstring> texts;
    texts.reserve(settings.filters.size() * 2);
    std::vector<COMDLG_FILTERSPEC> filters;
    for (const auto& [name, patterns] : settings.filters) {
        texts.push_back(name.toStdWString());
        texts.push_back(patterns.toStdWString());
        filters.push_back({texts[texts.size() - 2].c_str(), texts.back().c_str()});
    }
    if (!filters.empty())
        native->SetFileTypes(static_cast<UINT>(filters.size()), filters.data());
    if (!settings.defaultExtension.isEmpty())
        native->SetDefaultExtension(settings.defaultExtension.toStdWString().c_str());

    if (Com<IShellItem> folder; !settings.folder.isEmpty() && FolderItem(settings.folder, folder))
        native->SetFolder(folder.get());
    if (!settings.fileName.isEmpty())
        native->SetFileName(settings.fileName.toStdWString().c_str());
    for (const SidebarPlace& place : settings.places)
        if (Com<IShellItem> item; FolderItem(place.path, item))
            native->AddPlace(item.get(), FDAP_BOTTOM);

    const QWidget* owner = QApplication::activeWindow();
    const HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    if (FAILED(native->Show(ownerWindow))) // cancelled, or closed
        return QString();
    Com<IShellItem> chosen;
    if (FAILED(native->GetResult(chosen.put())))
        return QString();
    PWSTR path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path)
        return QString();
    const QString result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return result;
}
