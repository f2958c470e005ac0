// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Guard.h"

#include "controls/Dialogs.h"
#include "platform/AppError.h"
#include "platform/Conversions.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <optional>

namespace {
// The entries running one inside the other, and the first error an inner one kept.
int depth = 0;
std::optional<QString> kept;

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
    std::optional<QString> error;
    ++depth;
    try {
        action();
    } catch (const AppError& e) {
        error = e.Message();
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    --depth;
    if (depth > 0) {
        // Qt's widget library is built without exception support: an exception thrown
        // back through its frames would skip their clean-up. The outermost entry shows it.
        if (error && !kept)
            kept = error;
        return;
    }
    // The first error of the chain is the one it ended with.
    if (kept) {
        error = kept;
        kept.reset();
    }
    // Shown once no entry runs any more, so that an event inside the box starts afresh.
    if (error)
        ShowError(*error);
}

void EndChainIfFailed()
{
    if (depth > 0 && kept)
        throw AppError(*kept);
}
