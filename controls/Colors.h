// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <algorithm>
#include <cmath>

// The system colours the windows use are roles of the palette in force, never fixed
// values, so that light and dark colour schemes both read well. The face and the 3-D
// light are the roles Qt's own Windows theme fills from those system colours; the scroll
// bar colour has no role of its own, and Mid, a grey a step darker than the face, is the
// nearest.
inline constexpr QPalette::ColorRole clBtnFace = QPalette::Button;
inline constexpr QPalette::ColorRole cl3DLight = QPalette::Midlight;
inline constexpr QPalette::ColorRole clScrollBar = QPalette::Mid;
inline constexpr QPalette::ColorRole clWindowText = QPalette::WindowText;
// The overweight warning is red in every scheme.
inline const QColor clRed{255, 0, 0};

// The contrast ratio of two colours (1 to 21) from their relative luminance; 3 and
// above reads well for the bold text of the windows.
inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto linear = [](float v) {
            return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = c.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
               0.0722 * linear(rgb.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
inline constexpr double kReadableContrast = 3.0;
