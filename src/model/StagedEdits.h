// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/HostsDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

// Staged edits told apart from the document they were made on, so that they can be made again on another
// reading of the file: a switch or a removal by the text of the line it was made on (and which of the
// lines with that text, counted from the top), an added mapping by its address and hostnames.
struct StagedEdit {
    enum class Kind { Switch, Remove, Add };
    Kind kind = Kind::Switch;
    // Switch and Remove: the line as the file held it, in UTF-8.
    QByteArray line;
    qsizetype occurrence = 0;
    // Switch: the state switched to; Add: the state of the new mapping.
    bool enabled = true;
    // Add.
    QString ip;
    QStringList hostnames;
    // The first hostname, to say which edit could not be made again.
    QString name;
};

namespace StagedEdits {

// The edits made on `document` since it was parsed. A mapping switched twice is no edit; one added and
// removed again neither.
QList<StagedEdit> sinceParsed(const HostsDocument &document);

struct Outcome {
    qsizetype kept = 0;
    // The first hostnames of the edits not made, each once, in the order of the edits.
    QStringList dropped;
};

// Makes `edits` on `document`, freshly parsed: each switch and removal on the line with the text it was
// made on, where that line is still there (anywhere, as the same occurrence of its text); each added
// mapping where none of its hostnames is mapped by now. The others are dropped. Switches and removals go
// first, so that a name removed and added again stays free for the addition.
Outcome replay(const QList<StagedEdit> &edits, HostsDocument &document);

} // namespace StagedEdits

// The state a write took the mappings in, kept while it runs, so that the edits made meanwhile can be made
// again on the file it wrote: each entry's state and line are taken before its first edit after the write
// began.
class EditsSinceWrite {
public:
    explicit EditsSinceWrite(const HostsDocument &document)
        : m_slotCount(document.slotCount())
    {}

    // Called before each switch or removal of `slot`.
    void beforeEdit(const HostsDocument &document, HostsDocument::Slot slot);
    // The edits made on `document` since the write began, by the lines as the write wrote them.
    QList<StagedEdit> edits(const HostsDocument &document) const;

private:
    struct Taken {
        bool live;
        bool enabled;
        QByteArray line;
    };
    qsizetype m_slotCount;
    std::map<HostsDocument::Slot, Taken> m_taken;
};
