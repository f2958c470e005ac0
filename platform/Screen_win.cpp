// SPDX-License-Identifier: GPL-3.0-or-later
// The primary monitor's work area and dpi, from a process that the manifest makes aware of
// each monitor's dpi, so that both are in device pixels.
#include "platform/Screen.h"

#include <windows.h>

#include <shellscalingapi.h>

std::optional<ScreenFacts> PrimaryScreenFacts(const QByteArray& platform, const QByteArray&)
{
    if (!platform.isEmpty() && !platform.startsWith("windows"))
        return std::nullopt;
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return std::nullopt;
    ScreenFacts facts;
    const RECT& work = info.rcWork;
    facts.workArea = QRect(work.left, work.top, work.right - work.left, work.bottom - work.top);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY) == S_OK && dpiY > 0)
        facts.dpi = static_cast<int>(dpiY);
    else
        facts.dpi = static_cast<int>(GetDpiForSystem());
    // The frame Qt gives a fixed-size window with a title bar, a system menu and a
    // minimise button: a dialog frame, no sizing border.
    RECT frame{0, 0, 0, 0};
    if (AdjustWindowRectExForDpi(&frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0,
                                 static_cast<UINT>(facts.dpi)))
        facts.frame = QSize(frame.right - frame.left, frame.bottom - frame.top);
    return facts;
}
