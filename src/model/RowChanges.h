// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a view is told of each change to the rows it shows, in the terms of Qt's item models: every begin is
// followed by the change to the rows and then by its end, so that the view can announce both.
class RowChanges {
public:
    // What a changed row shows anew: its entry's state (switched on or off), or another entry (of a
    // replaced document), with or without another state than the entry it showed before.
    enum class Change { State, Entry, EntryAndState };

    virtual void beginInsert(int first, int last) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(int first, int last) = 0;
    virtual void endRemove() = 0;
    // `destination` as QAbstractItemModel::beginMoveRows counts it: the row the moved ones go before, in the
    // rows as they were.
    virtual void beginMove(int first, int last, int destination) = 0;
    virtual void endMove() = 0;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
    virtual void changed(int first, int last, Change change) = 0;

protected:
    ~RowChanges() = default;
};
