// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog's side bar: the simulators of this machine and their package folders.
#include "controls/FileDialog.h"
#include "model/SimulatorSearch.h"
#include "platform/SystemPlaces.h"
#include "ui/form1/Unit1.h"

// The search reads thousands of folders on a large home (more on a cold disk): once a run,
// when the dialog first opens, and the places it found are offered at every opening after.
// A simulator installed meanwhile shows at the next start.
FileDialog* TForm1::OpenDialogWithPlaces()
{
    FileDialog* dialog = OpenDialog1;
    if (placesGivenTo_ != dialog) {
        QList<SidebarPlace> places;
        for (const SimulatorPlace& place : SimulatorPlaces(ThisSystemPlaces()))
            places.append({place.path, place.label});
        dialog->SetPlaces(std::move(places));
        placesGivenTo_ = dialog;
    }
    return dialog;
}
