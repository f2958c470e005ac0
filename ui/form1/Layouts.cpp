// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's cabin layouts: FormCreate, RadioregularClick, RadiocharterClick and
// the two layout procedures, which empty the cabin and set its picture and class controls.
#include "ui/form1/Layouts.h"

#include "controls/Dialogs.h"
#include "model/Aircraft.h"
#include "model/Globals.h"
#include "pictures/PictureLibrary.h"
#include "ui/form1/LoadSheet.h"
#include "ui/form1/Unit1.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QStringView>

namespace {

struct Layout {
    std::uint8_t threeClass;
    std::uint8_t twoClass;
    QStringView picture;
    bool firstClassShown;
    int businessLeft;
    int businessLabelLeft;
    int businessSeats;
    int businessFieldLeft;
    int economyLeft;
    int economyWidth;
    int economySeats;
    int economyLabelLeft;
};

// The three-class values are those of the window's design. The first-class slider keeps
// its Max of 10 in both layouts; in the two-class cabin it is hidden at 0.
constexpr Layout kThreeClass{
    .threeClass = 1,
    .twoClass = 0,
    .picture = u"FIRST",
    .firstClassShown = true,
    .businessLeft = 136,
    .businessLabelLeft = 136,
    .businessSeats = kThreeClassSeats.business,
    .businessFieldLeft = 243,
    .economyLeft = 288,
    .economyWidth = 169,
    .economySeats = kThreeClassSeats.economy,
    .economyLabelLeft = 288,
};
constexpr Layout kTwoClass{
    .threeClass = 0,
    .twoClass = 1,
    .picture = u"SECOND",
    .firstClassShown = false,
    .businessLeft = 8,
    .businessLabelLeft = 8,
    .businessSeats = kTwoClassSeats.business,
    .businessFieldLeft = 115,
    .economyLeft = 200,
    .economyWidth = 257,
    .economySeats = kTwoClassSeats.economy,
    .economyLabelLeft = 200,
};

// What the picture control shows: the library bytes it was decoded from, and the pixmap
// made of them (another pixmap set on the control, or another control, has another key).
struct ShownPicture {
    QPointer<QLabel> control;
    QByteArray data;
    qint64 key = 0;
};

ShownPicture& Shown()
{
    static ShownPicture shown;
    return shown;
}

void SetLeft(QWidget* control, int left)
{
    control->move(left, control->y());
}

// The library is looked up anew for every switch and released as soon as the picture
// has been copied out of it.
void ShowCabinPicture(QStringView name)
{
    const PictureLibrary library = PictureLibrary::Load(QStringLiteral("Kestavo.dll"));
    if (!library.IsLoaded()) {
        // Russian whatever the interface language; the picture keeps what it showed.
        ShowMessage(QStringLiteral("Не удалось загрузить изображение"));
        return;
    }
    // The picture on show came from the same bytes: decoding them again (most of the
    // cost of a switch, and every payload load switches) would give the same picture.
    QLabel* image = Form1->Image1;
    ShownPicture& shown = Shown();
    const QByteArrayView data = library.PictureData(name);
    if (!data.isEmpty() && shown.control == image && shown.key == image->pixmap().cacheKey() &&
        QByteArrayView(shown.data) == data)
        return;
    // A library without the picture gives an empty picture, without a message.
    image->setPixmap(QPixmap::fromImage(library.Picture(name)));
    shown = {image, data.toByteArray(), image->pixmap().cacheKey()};
}

void SetLayout(const Layout& layout)
{
    TForm1& f = *Form1;
    LayoutThreeClass = layout.threeClass;
    LayoutTwoClass = layout.twoClass;

    // Each slider that moves runs its handler, which keeps baggage and cargo limits in step.
    f.ScrollBar1->SetPosition(0);
    f.ScrollBar2->SetPosition(0);
    f.ScrollBar3->SetPosition(0);
    Recalculate();

    ShowCabinPicture(layout.picture);

    f.ScrollBar1->setVisible(layout.firstClassShown);
    f.Label1->setVisible(layout.firstClassShown);
    f.edt_first->setVisible(layout.firstClassShown);

    // The class sliders are at 0 here, so the new maxima clamp nothing.
    SetLeft(f.ScrollBar2, layout.businessLeft);
    SetLeft(f.Label2, layout.businessLabelLeft);
    f.ScrollBar2->SetMax(layout.businessSeats);
    SetLeft(f.edt_buisness, layout.businessFieldLeft);
    SetLeft(f.ScrollBar3, layout.economyLeft);
    f.ScrollBar3->resize(layout.economyWidth, f.ScrollBar3->height());
    f.ScrollBar3->SetMax(layout.economySeats);
    SetLeft(f.Label3, layout.economyLabelLeft);
}

} // namespace

void SetThreeClassLayout()
{
    SetLayout(kThreeClass);
}

void SetTwoClassLayout()
{
    SetLayout(kTwoClass);
}

void TForm1::FormCreate(QObject*)
{
    SetThreeClassLayout();
}

void TForm1::RadioregularClick(QObject*)
{
    SetThreeClassLayout();
}

void TForm1::RadiocharterClick(QObject*)
{
    SetTwoClassLayout();
}
