// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScreenFit.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {
// Below this the text is too small to read: a window that does not fit even so opens with
// its top-left corner on the screen and can be moved.
constexpr double kSmallestScale = 0.5;

// The variables by which a user chooses Qt's scale himself: his choice stands.
constexpr const char* kQtScaleVariables[] = {
    "QT_SCALE_FACTOR",     "QT_SCREEN_SCALE_FACTORS",         "QT_ENABLE_HIGHDPI_SCALING",
    "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DPI_ADJUSTMENT_POLICY",
    "QT_FONT_DPI"};
} // namespace

double StartScale(const QSize& design, const ScreenFacts& screen)
{
    const double system = screen.dpi / 96.0;
    if (design.isEmpty() || screen.workArea.isEmpty())
        return system;
    const auto fits = [&](double scale) {
        return std::ceil(design.width() * scale) + screen.frame.width() <=
                   screen.workArea.width() &&
               std::ceil(design.height() * scale) + screen.frame.height() <=
                   screen.workArea.height();
    };
    if (fits(system))
        return system;
    const double largest =
        std::min(double(screen.workArea.width() - screen.frame.width()) / design.width(),
                 double(screen.workArea.height() - screen.frame.height()) / design.height());
    // In whole hundredths, down; one hundredth less where rounding up the pixels spills.
    double scale = std::floor(largest * 100) / 100;
    if (!fits(scale))
        scale -= 0.01;
    return std::min(std::max(scale, kSmallestScale), system);
}

double FitScaleToScreen(const QSize& design, const std::optional<ScreenFacts>& screen)
{
    if (!screen)
        return 1;
    for (const char* variable : kQtScaleVariables)
        if (qEnvironmentVariableIsSet(variable))
            return 1;
    const double system = screen->dpi / 96.0;
    const double scale = StartScale(design, *screen);
    if (scale >= system)
        return 1;
    const double factor = scale / system;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 6));
    return factor;
}
