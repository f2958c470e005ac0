// SPDX-License-Identifier: GPL-3.0-or-later
// A package's layout.json under arbitrary text: the entries of one file are found, or the
// list is refused, without hanging. A list that is changed stays JSON, has the file's
// entries where they were with the new size and date, and every other byte as it was.

#include "FuzzFile.h"
#include "model/PackageLayout.h"

#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

namespace {
QByteArrayView Span(const QByteArray& text, qsizetype begin, qsizetype end)
{
    return QByteArrayView(text).sliced(begin, end - begin);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QStringLiteral("SimObjects/Airplanes/X/flight_model.cfg");
    const LayoutLookup lookup = FindLayoutEntries(json, path);
    if (lookup.result != LayoutLookup::Result::Found)
        return 0;
    const QByteArray after = WithLayoutNumbers(json, lookup.entries, 4242, 133000000000000000);
    if (QJsonDocument::fromJson(after).isNull())
        Finding("the changed list is no JSON");
    const LayoutLookup again = FindLayoutEntries(after, path);
    if (again.result != LayoutLookup::Result::Found ||
        again.entries.size() != lookup.entries.size())
        Finding("the changed list does not list the file as it did");
    // Putting the old numbers back gives the old list: nothing else changed.
    QByteArray back = after;
    for (qsizetype i = again.entries.size() - 1; i >= 0; --i) {
        const LayoutNumbers& now = again.entries[i];
        const LayoutNumbers& was = lookup.entries[i];
        if (Span(after, now.sizeBegin, now.sizeEnd) != "4242" ||
            Span(after, now.dateBegin, now.dateEnd) != "133000000000000000")
            Finding("an entry of the file does not hold its new numbers");
        const auto put = [&](qsizetype begin, qsizetype end, qsizetype oldBegin, qsizetype oldEnd) {
            back.replace(begin, end - begin, Span(json, oldBegin, oldEnd).toByteArray());
        };
        if (now.sizeBegin > now.dateBegin) {
            put(now.sizeBegin, now.sizeEnd, was.sizeBegin, was.sizeEnd);
            put(now.dateBegin, now.dateEnd, was.dateBegin, was.dateEnd);
        } else {
            put(now.dateBegin, now.dateEnd, was.dateBegin, was.dateEnd);
            put(now.sizeBegin, now.sizeEnd, was.sizeBegin, was.sizeEnd);
        }
    }
    if (back != json)
        Finding("a byte of the list outside the file's numbers changed");
    return 0;
}
