/*
 * Keeps the records in a vector with at most one current index. Every indexed access goes through
 * checkIndex, and removing or clearing sets the current index back to NoCurrent rather than
 * adjusting it.
 */
#include "core/WorkingList.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace cardrel {

const RecordFields &WorkingList::item(int index) const
{
    checkIndex(index);
    return m_items[static_cast<std::size_t>(index)];
}

RecordFields &WorkingList::item(int index)
{
    // The non-const overloads call the const ones through std::as_const and cast the constness
    // away, so the checks are written only once.
    return const_cast<RecordFields &>(std::as_const(*this).item(index));
}

void WorkingList::setCurrent(int index)
{
    checkIndex(index);
    m_current = index;
}

const RecordFields &WorkingList::current() const
{
    if (!hasCurrent())
        throw std::logic_error("The working list has no current item");
    return m_items[static_cast<std::size_t>(m_current)];
}

RecordFields &WorkingList::current()
{
    return const_cast<RecordFields &>(std::as_const(*this).current());
}

bool WorkingList::append(RecordFields item)
{
    if (isFull())
        return false;
    m_items.push_back(std::move(item));
    return true;
}

void WorkingList::removeCurrent()
{
    if (!hasCurrent())
        throw std::logic_error("The working list has no current item");
    m_items.erase(m_items.begin() + m_current);
    // Later items shift down by one, so the old index would now name another item; none is current
    // until setCurrent.
    m_current = NoCurrent;
}

void WorkingList::clear()
{
    m_items.clear();
    m_current = NoCurrent;
}

void WorkingList::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range("Item " + std::to_string(index) + " is outside the working list");
}

} // namespace cardrel
