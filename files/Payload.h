// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Payload files (extension "ksv"): one load of the load sheet in INI form, sections
// [Measure], [Salon], [Pax] and [Load] with thirteen entries. The handlers that save and
// load them are the main window's SavePayload1Click and LoadPayload1Click.

// A payload file is a few hundred bytes. A larger file than this is not one, and the
// loader refuses it before reading it.
constexpr qint64 kPayloadFileSizeLimit = 1024 * 1024;
