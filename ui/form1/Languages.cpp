// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's interface languages: N1Click and English1Click, which rewrite the
// captions of the main and Settings windows; and Qt's own texts in the desktop's language.
#include "ui/form1/Languages.h"

#include "controls/Accessibility.h"
#include "controls/Label.h"
#include "model/Globals.h"
#include "ui/Unit3.h"
#include "ui/form1/Unit1.h"
#include "ui/form1/WeightUnits.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

enum class Window { Main, Settings };
enum class What { Caption, Width, Left };

struct Step {
    Window window;
    const char* control;
    What what;
    const char16_t* english;
    const char16_t* russian;
    int englishValue = 0;
    int russianValue = 0; // < 0: the Russian switch leaves it alone
};

Step Caption(Window w, const char* control, const char16_t* english, const char16_t* russian)
{
    return {w, control, What::Caption, english, russian};
}

Step Geometry(const char* control, What what, int english, int russian)
{
    return {Window::Main, control, what, nullptr, nullptr, english, russian};
}

// In the order the switch applies them. None of the texts carries an accelerator.
const QList<Step>& Steps()
{
    static const QList<Step> steps = {
        Caption(Window::Main, "Radioregular", u"Three-class cabin", u"Трёхклассная компоновка"),
        Caption(Window::Main, "Radiocharter", u"Two-class cabin", u"Двухклассная компоновка"),
        Caption(Window::Main, "GroupBox6", u"Random Load", u"Произвольная загрузка"),
        Caption(Window::Main, "RadioFull", u"Full Load", u"Почти полный борт"),
        Caption(Window::Main, "RadioMiddle", u"Middle Load", u"Средняя загрузка "),
        Caption(Window::Main, "RadioEmpty", u"Half Empty Load", u"Полупустой борт"),
        Caption(Window::Main, "btnload", u"Load", u"Загрузить"),
        Caption(Window::Main, "Btn_open", u"Open AirCraft.cfg", u"Открыть AirCraft.cfg"),
        Caption(Window::Settings, "BitBtn2", u"Close Settings", u"Закрыть окно"),
        Caption(Window::Settings, "BtnSaveSettings", u"Save weights", u"Сохранить вес"),
        Caption(Window::Settings, "Label1", u"One passanger weight", u"Вес пассажира "),
        Caption(Window::Settings, "Label2", u"Luggage for one passanger",
                u"Багаж для одного пассажира"),
        Caption(Window::Settings, "GroupBox1", u"Weights for passanger and his luggage",
                u"Вес одного пассажира и багажа для одного пассажира"),
        Geometry("GroupBox6", What::Width, 372, 385),
        Geometry("btnload", What::Width, 84, 97),
        Geometry("GroupBox7", What::Left, 387, 400),
        Geometry("GroupBox7", What::Width, 126, 113),
        Caption(Window::Main, "GroupBox7", u"Weight Unit", u"Мера весов"),
        Caption(Window::Main, "Radio_kg", u"Kg", u"Кг"),
        Caption(Window::Main, "GroupBox1", u"Passangers", u"Пассажиры"),
        Caption(Window::Main, "Label1", u"First Class", u"Первый класс"),
        Caption(Window::Main, "Label2", u"Business Class", u"Бизнесс класс"),
        Caption(Window::Main, "Label3", u"Economy Class", u"Эконом класс"),
        Caption(Window::Main, "GroupBox2", u"Cargo", u"Груз"),
        Caption(Window::Main, "Label4", u"Passangers luggage", u"Багаж пассажирский"),
        Caption(Window::Main, "Label5", u"Cargo", u"Груз"),
        Caption(Window::Main, "GroupBox3", u"Fuel", u"Топливо"),
        Caption(Window::Main, "BtnReport", u"Save report", u"Сохранить отчет"),
        Caption(Window::Main, "GroupBox4", nullptr, nullptr), // names the unit: see below
        Caption(Window::Main, "Label6", u"Total amount of passanngers", u"Всего пассажиров"),
        Geometry("Label6", What::Width, 160, -1),
        Caption(Window::Main, "Label7", u"Passangers Weight", u"Вес пассажиров"),
        Caption(Window::Main, "Label8", u"Passangers' luggage weight", u"Вес багажа пассажиров"),
        Caption(Window::Main, "Label9", u"Cargo", u"Вес груза"),
        Caption(Window::Main, "Label10", u"Fuel quantity", u"Вес топлива"),
        Caption(Window::Main, "Label11", u"Payload", u"Загрузка"),
        Caption(Window::Main, "Label12", u"TOW", u"Взлётный вес"),
        Caption(Window::Main, "Label13", u"MTOW", u"Максимальный взлётный вес"),
        Caption(Window::Main, "BitBtn1", u"Save AirCraft.Cfg", u"Сохранить AirCraft.Cfg"),
        Caption(Window::Main, "BitBtn2", u"Exit", u"Выход из программы"),
    };
    return steps;
}

QWidget* Find(Window window, const char* name)
{
    QWidget* root = window == Window::Main ? static_cast<QWidget*>(Form1) : Form3;
    return root ? root->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

void SetCaption(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<Label*>(control))
        label->SetCaption(text);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
}

void Apply(const Step& step, bool english)
{
    QWidget* control = Find(step.window, step.control);
    if (!control)
        return;
    switch (step.what) {
    case What::Caption:
        if (step.english)
            SetCaption(control, QString::fromUtf16(english ? step.english : step.russian));
        else
            SetCaption(control, ResultsCaption(UnitKg != 0, !english));
        break;
    case What::Width: {
        const int width = english ? step.englishValue : step.russianValue;
        if (width < 0)
            break;
        if (auto* label = qobject_cast<Label*>(control))
            label->SetWidth(width);
        else
            control->resize(width, control->height());
        break;
    }
    case What::Left:
        control->move(english ? step.englishValue : step.russianValue, control->y());
        break;
    }
}

enum class Language { Russian, English };

// Sets the language flags and rewrites the captions (and a few sizes) of the main and
// Settings windows; messages and the report pick their language from the flags when they
// are shown or written.
void SwitchLanguage(Language language)
{
    const bool english = language == Language::English;
    if (english) {
        LangEnglish = 1;
        LangRussian = 0;
    } else {
        LangEnglish = 0;
        LangRussian = 1;
    }
    for (const Step& step : Steps())
        Apply(step, english);
    // The sliders and the Settings window's fields are named after the captions just set.
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form3)})
        if (window)
            NameControls(window);
}
} // namespace

void UseQtTexts(const QLocale& locale)
{
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    // A desktop without a language (the C locale) keeps Qt's own texts: nothing to look
    // for, which spares the start-up the search through Qt's folders.
    if (locale.language() == QLocale::C)
        return;
    // Without Debian's translations for the language, Qt's texts simply stay English.
    // Qt announces the change to every window; Qt's own widgets take their new texts from
    // it, ours set theirs themselves and ignore it.
    if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

void TForm1::N1Click(QObject*)
{
    SwitchLanguage(Language::Russian);
}

void TForm1::English1Click(QObject*)
{
    SwitchLanguage(Language::English);
}
