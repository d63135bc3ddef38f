#pragma once

#include "core/PasswordRecord.h"
#include "core/RecordTable.h"

#include <vector>

namespace cardrel {

// The records being worked on, in file order, item 0 the header record, with one current item.
// From the moment it is filled it is the only live copy of the records: every save writes it whole.
class WorkingList {
public:
    // Item i is saved as record i of the table, so the list never grows past it.
    static constexpr int MaxItems = RecordTable::Capacity;
    static constexpr int NoCurrent = -1;

    int count() const noexcept { return static_cast<int>(m_items.size()); }
    bool isFull() const noexcept { return count() >= MaxItems; }
    // Throws std::out_of_range for an index outside 0..count() - 1.
    const RecordFields &item(int index) const;
    RecordFields &item(int index);

    int currentIndex() const noexcept { return m_current; }
    bool hasCurrent() const noexcept { return m_current != NoCurrent; }
    // Throws std::out_of_range for an index outside 0..count() - 1.
    void setCurrent(int index);
    // Throw std::logic_error when there is no current item.
    const RecordFields &current() const;
    RecordFields &current();

    // False, changing nothing, when the list is full.
    bool append(RecordFields item);
    // Removes the current item; afterwards there is none until setCurrent().
    void removeCurrent();
    void clear();

private:
    void checkIndex(int index) const;

    std::vector<RecordFields> m_items;
    int m_current = NoCurrent;
};

} // namespace cardrel
