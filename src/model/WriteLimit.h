// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// The largest text the program writes to the hosts file, and how the views say that a text is over it.
// The writer refuses a larger text; the store tells its views as soon as the text it would write is.
namespace WriteLimit {

inline constexpr qsizetype maxBytes = 199'999;

// The UTF-8 size of `text` as QString::toUtf8() encodes it, a lone surrogate as the one byte of "?"; counted no further
// than the first byte above `stopAbove`, so that a text far over a limit costs no more than one just over it.
qsizetype utf8Size(QStringView text, qsizetype stopAbove = -1);
bool exceeds(QStringView text);

// "This file is too large for Vandrell to write (3.0 MB; the limit is 200 KB).", with the text's size.
QString message(qsizetype bytes);
// A size of text in the user's language: kilobytes without decimals below a megabyte, megabytes with one
// decimal from there on (1,000-based, as sizes of files are shown).
QString formattedSize(qsizetype bytes);

} // namespace WriteLimit
