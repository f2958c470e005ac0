// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Guard.h"

#include "controls/Dialogs.h"
#include "controls/ScrollBar.h"
#include "platform/AppError.h"
#include "platform/Conversions.h"

#include <QApplication>

namespace {
void ShowError(const QString& message) noexcept
{
    try {
        // A held arrow or trough would go on repeating behind the box.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* bar = qobject_cast<ScrollBar*>(w))
                bar->StopRepeat();
        Dialogs().Error(WithFullStop(message));
    } catch (...) {
        // Nothing sensible is left to show; the program goes on with the next event.
    }
}
} // namespace

void RunGuarded(const std::function<void()>& action) noexcept
{
    try {
        action();
    } catch (const AppError& e) {
        ShowError(e.Message());
    } catch (const std::bad_alloc&) {
        ShowError(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}
