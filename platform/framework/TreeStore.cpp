/*
 * Keeps the items of a tree in blocks of 1024 slots, indexed by slot number, and reuses freed
 * slots before opening new ones. Handles map to slots through a table kept sorted by handle and
 * searched by binary search. Only items with children own a child list; the lists are pooled and
 * reused. link and unlink keep each item's parent and row fields current by renumbering the
 * siblings that shift. Freeing an item marks its handle entry dead, and the dead entries are swept
 * out in bulk.
 */
#include "platform/framework/TreeStore.h"

#include <algorithm>

namespace {

// The shared empty list that children() returns by reference for an item with no children, so no
// list is made just to read one.
const std::vector<int32_t> kNoChildren;

} // namespace

TreeStore::TreeStore() = default;
TreeStore::~TreeStore() = default;

namespace {

// The first entry whose handle is not below `handle`, found by binary search of the sorted table;
// callers must still compare the handle, since this is also the insertion point for a missing one.
template <class Handles>
auto entryIn(Handles &handles, HTREEITEM handle)
{
    return std::lower_bound(handles.begin(), handles.end(), handle,
                            [](const auto &entry, HTREEITEM wanted) { return entry.handle < wanted; });
}

} // namespace

std::vector<TreeStore::Handle>::iterator TreeStore::entryOf(HTREEITEM handle)
{
    return entryIn(m_handles, handle);
}

std::vector<TreeStore::Handle>::const_iterator TreeStore::entryOf(HTREEITEM handle) const
{
    return entryIn(m_handles, handle);
}

int32_t TreeStore::slotOf(HTREEITEM handle) const
{
    const auto at = entryOf(handle);
    // A freed handle can still have an entry whose slot is kNone, so this gives kNone for it too.
    return at != m_handles.end() && at->handle == handle ? at->slot : kNone;
}

const std::vector<int32_t> &TreeStore::children(int32_t slot) const
{
    if (slot == kTop)
        return m_top;
    const Item &it = item(slot);
    return it.childList != kNoList ? m_childLists[size_t(it.childList)] : kNoChildren;
}

int32_t TreeStore::childAt(int32_t parent, qsizetype row) const
{
    const std::vector<int32_t> &list = children(parent);
    // A negative row or one past the end gives kNone rather than reading out of range.
    return row >= 0 && size_t(row) < list.size() ? list[size_t(row)] : kNone;
}

// Walks up the parent chain until it reaches a negative slot such as kTop; the final test makes
// every item count as within kTop.
bool TreeStore::within(int32_t slot, int32_t ancestor) const
{
    for (; slot >= 0; slot = item(slot).parent)
        if (slot == ancestor)
            return true;
    return slot == ancestor;
}

std::vector<int32_t> &TreeStore::childrenOf(int32_t parent)
{
    if (parent == kTop)
        return m_top;
    Item &it = item(parent);
    // The list is made on first use, taking a pooled index before growing the pool.
    if (it.childList == kNoList) {
        if (m_freeChildLists.empty()) {
            it.childList = int32_t(m_childLists.size());
            m_childLists.emplace_back();
        } else {
            it.childList = m_freeChildLists.back();
            m_freeChildLists.pop_back();
        }
    }
    return m_childLists[size_t(it.childList)];
}

void TreeStore::dropChildList(Item &it)
{
    if (it.childList == kNoList)
        return;
    // Swapping with an empty vector gives back its memory, which clear() would keep, so a pooled
    // list holds none.
    std::vector<int32_t>().swap(m_childLists[size_t(it.childList)]);
    m_freeChildLists.push_back(it.childList);
    it.childList = kNoList;
}

void TreeStore::reserve(size_t count)
{
    // Only the handle table is reserved; item blocks still grow one 1024-slot block at a time.
    m_handles.reserve(m_handles.size() + count);
}

int32_t TreeStore::newSlot()
{
    if (!m_freeSlots.empty()) {
        const int32_t slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        return slot;
    }
    // All opened blocks are full when the count of used slots equals blocks times 1024: with one
    // block and m_used 1024, a second block opens and slot 1024 lands at block 1, index 0.
    if (size_t(m_used) == m_blocks.size() << kBlockBits)
        m_blocks.push_back(std::make_unique<Item[]>(kBlockMask + 1));
    return m_used++;
}

int32_t TreeStore::create(HTREEITEM handle, const QString &label, int image, int selectedImage)
{
    const int32_t slot = newSlot();
    Item &it = item(slot);
    it.label = label;
    it.handle = handle;
    it.parent = kTop;
    it.row = 0;
    // Image numbers are narrowed to 16 bits.
    it.image = int16_t(image);
    it.selectedImage = int16_t(selectedImage);
    it.state = 0;
    const Handle entry{handle, slot};
    // Appending is the common case because handles grow; any other handle is inserted at its
    // sorted place.
    if (m_handles.empty() || m_handles.back().handle < handle)
        m_handles.push_back(entry);
    else
        m_handles.insert(entryOf(handle), entry);
    ++m_live;
    return slot;
}

void TreeStore::renumber(int32_t parent, qsizetype from)
{
    const std::vector<int32_t> &list = children(parent);
    for (size_t row = size_t(from); row < list.size(); ++row)
        item(list[row]).row = int32_t(row);
}

void TreeStore::link(int32_t parent, qsizetype row, const std::vector<int32_t> &added)
{
    std::vector<int32_t> &list = childrenOf(parent);
    // When appending, the list grows to exactly the size needed.
    if (row == qsizetype(list.size()) && list.capacity() < list.size() + added.size())
        list.reserve(list.size() + added.size());
    list.insert(list.begin() + row, added.begin(), added.end());
    for (const int32_t slot : added)
        item(slot).parent = parent;
    // Every sibling from `row` on has moved, so their row fields are rewritten.
    renumber(parent, row);
}

std::vector<int32_t> TreeStore::unlink(int32_t parent, qsizetype row, qsizetype count)
{
    std::vector<int32_t> &list = childrenOf(parent);
    std::vector<int32_t> taken(list.begin() + row, list.begin() + row + count);
    list.erase(list.begin() + row, list.begin() + row + count);
    // A parent left with no children gives its list back to the pool; the top list is never
    // pooled. The taken items keep their old parent and row until linked again.
    if (list.empty() && parent != kTop)
        dropChildList(item(parent));
    else
        renumber(parent, row);
    return taken;
}

void TreeStore::free(int32_t slot)
{
    Item &it = item(slot);
    const auto entry = entryOf(it.handle);
    // The entry is marked dead only when it still points at this slot.
    if (entry != m_handles.end() && entry->handle == it.handle && entry->slot == slot) {
        entry->slot = kNone;
        ++m_deadHandles;
    }
    dropChildList(it);
    // Resetting the item also releases its label.
    it = Item();
    m_freeSlots.push_back(slot);
    --m_live;
    // The table of handles drops its dead entries once they outnumber the
    // live ones, so a map reopened again and again does not grow it.
    if (m_deadHandles > 64 && m_deadHandles > m_live) {
        std::erase_if(m_handles, [](const Handle &e) { return e.slot == kNone; });
        m_deadHandles = 0;
    }
}

void TreeStore::clear()
{
    // Dropping the blocks discards every item at once; slot numbering restarts at zero.
    m_blocks.clear();
    m_childLists.clear();
    m_freeChildLists.clear();
    m_used = 0;
    m_freeSlots.clear();
    m_top.clear();
    m_handles.clear();
    m_deadHandles = 0;
    m_live = 0;
}
