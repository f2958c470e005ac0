// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Guard.h"

#include "controls/Dialogs.h"
#include "platform/AppError.h"
#include "platform/Conversions.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {
// A held arrow, trough or thumb would go on repeating behind the box: every slider gets
// the release of the mouse button, which ends whatever it holds (a slider that holds
// nothing ignores it).
void LetGoOfSliders()
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* slider = qobject_cast<QAbstractSlider*>(w);
        if (!slider)
            continue;
        const QSignalBlocker blocker(slider);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // Straight to the slider's own handling: an ignored release must not travel on to
        // the windows around it.
        static_cast<QObject*>(slider)->event(&release);
    }
}

void ShowError(const QString& message) noexcept
{
    try {
        LetGoOfSliders();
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
