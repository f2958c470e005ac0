// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's answers on Windows, where a window program has no console of its own.
#include "platform/ConsoleText.h"

#include <string>

#include <windows.h>

namespace {
// A handle that leads somewhere: a file or pipe the starting program redirected the output
// to, or a console.
bool Usable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Wide to a console, which shows it in any code page; UTF-8 to a file or pipe.
bool WriteTo(HANDLE handle, const QString& text)
{
    DWORD written = 0;
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = text.toStdWString();
        return ::WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
    }
    const QByteArray bytes = text.toUtf8();
    return ::WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
           written == DWORD(bytes.size());
}
} // namespace

void ShowCommandLineText(const QString& text, bool error)
{
    // Output the starting program gave us (redirected, or a console we were started in).
    const HANDLE given = ::GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (Usable(given) && WriteTo(given, text))
        return;
    // Typed in a console window: the answer goes there, below the command.
    if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console =
            ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool shown = console != INVALID_HANDLE_VALUE && WriteTo(console, text);
        if (console != INVALID_HANDLE_VALUE)
            ::CloseHandle(console);
        ::FreeConsole();
        if (shown)
            return;
    }
    // Started from a shortcut or Explorer: nobody would see a console's text.
    const std::wstring wide = text.trimmed().toStdWString();
    ::MessageBoxW(nullptr, wide.c_str(), L"Kestavo",
                  MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}
