// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Accessibility.h"

#include "controls/RadioButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QVariant>

namespace {

// Gives assistive tools a radio button interface for RadioButton and builds spoken names for
// controls from captions in their window. Qt asks the installed factory for an interface, which
// then reads the live widget at each query. NameControls instead stores the joined captions in the
// controls, so those names stay as they are until it runs again. Both ways turn captions into
// speech with SpokenCaption.
class AccessibleRadioButton : public QAccessibleWidget {
public:
    explicit AccessibleRadioButton(RadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // A name set on the widget wins over its caption.
            return widget()->accessibleName().isEmpty() ? SpokenCaption(Button()->text())
                                                        : widget()->accessibleName();
        case QAccessible::Accelerator:
            // Needs the raw caption, since the "&" that SpokenCaption removes is what marks the
            // key.
            return QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Button()->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // Qt's own interface would call setChecked() and bypass the click handler; an
        // assistive tool acts as the user does.
        if (action == toggleAction() || action == pressAction()) {
            // A disabled button ignores the request, and the return below keeps it from the base
            // class as well.
            if (widget()->isEnabled())
                Button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    RadioButton* Button() const { return static_cast<RadioButton*>(widget()); }
};

// Qt tries an object's class name and then those of its base classes, so a class derived from
// RadioButton also arrives under this name. Null lets Qt look further; an interface returned here
// belongs to Qt.
QAccessibleInterface* ControlFactory(const QString& className, QObject* object)
{
    if (className == u"RadioButton") {
        if (auto* button = qobject_cast<RadioButton*>(object))
            return new AccessibleRadioButton(button);
    }
    return nullptr;
}

// Accepts null, which findChild gives for an unknown name: the casts then fail and the empty
// result is left out by NameControls.
QString CaptionOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return QString();
}

} // namespace

QString SpokenCaption(const QString& caption)
{
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // Of a doubled "&" the second is kept and stepped over, so "R&&D &Set" becomes "R&D
            // Set". A lone "&" at the end is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                spoken += caption[++i];
            continue;
        }
        spoken += caption[i];
    }
    // Also turns line breaks and runs of blanks inside the caption into single blanks.
    return spoken.simplified();
}

void InstallAccessibleControls()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(ControlFactory);
        installed = true;
    }
}

void NameControls(QWidget* window)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QVariant from = control->property("accessibleNameFrom");
        // Controls without the property keep the accessible name they have.
        if (!from.isValid())
            continue;
        QStringList parts;
        for (const QString& name : from.toString().split(u',', Qt::SkipEmptyParts)) {
            const QString caption =
                SpokenCaption(CaptionOf(window->findChild<QWidget*>(name.trimmed())));
            if (!caption.isEmpty())
                parts << caption;
        }
        control->setAccessibleName(parts.join(QStringLiteral(", ")));
    }
}
