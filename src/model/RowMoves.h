// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace RowMoves {

// Where `row` stands after the rows `first` to `last` moved before `destination`, counted in the rows as
// they were (as QAbstractItemModel::beginMoveRows counts it).
constexpr int movedTo(int row, int first, int last, int destination)
{
    const int moved = last - first + 1;
    if (row >= first && row <= last)
        return row - first + (destination > last ? destination - moved : destination);
    if (destination > last && row > last && row < destination)
        return row - moved;
    if (destination < first && row >= destination && row < first)
        return row + moved;
    return row;
}

} // namespace RowMoves
