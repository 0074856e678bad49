#pragma once
// The tree control's items, kept compactly: a map has tens of thousands of
// them. Items live in blocks of slots, found from their handles through a
// table sorted by handle (handles only grow), and know their parent and
// their row under it; only items with children hold a list of them.
#include "platform/core/WinTypes.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

using HTREEITEM = uint32_t;

class TreeStore
{
public:
    // The slot of the invisible top, the parent of the top-level items.
    static constexpr int32_t kTop = -1;
    static constexpr int32_t kNone = -2;
    static constexpr int32_t kNoList = -1;

    // A map holds one of these per device: image numbers and the states
    // kept here fit in 16 bits.
    struct Item
    {
        QString label;
        HTREEITEM handle = 0;
        int32_t parent = kTop;
        int32_t row = 0;
        int32_t childList = kNoList; // where its children are listed, once it has some
        int16_t image = 0;
        int16_t selectedImage = 0;
        uint16_t state = 0; // the states kept here, not the view's
    };

    TreeStore();
    ~TreeStore();

    // kNone for a handle of no item here.
    int32_t slotOf(HTREEITEM handle) const;
    Item &item(int32_t slot) { return m_blocks[size_t(slot) >> kBlockBits][size_t(slot) & kBlockMask]; }
    const Item &item(int32_t slot) const
    {
        return m_blocks[size_t(slot) >> kBlockBits][size_t(slot) & kBlockMask];
    }
    const std::vector<int32_t> &children(int32_t slot) const;
    int32_t childAt(int32_t parent, qsizetype row) const;
    size_t size() const { return m_live; }
    // Whether `slot` is `ancestor` or lies below it.
    bool within(int32_t slot, int32_t ancestor) const;

    // Room for `count` more items without growing the tables step by step.
    void reserve(size_t count);
    // A new item under no parent yet; `handle` must be new to this store.
    int32_t create(HTREEITEM handle, const QString &label, int image, int selectedImage);
    // Puts the unlinked `added` among `parent`'s children from `row` on.
    void link(int32_t parent, qsizetype row, const std::vector<int32_t> &added);
    // Takes `count` children of `parent` from `row` on out of it; their
    // subtrees stay whole until released.
    std::vector<int32_t> unlink(int32_t parent, qsizetype row, qsizetype count);
    // Frees `slot` and everything below it, calling `gone` with each handle.
    template <class Gone>
    void release(int32_t slot, Gone &&gone)
    {
        Item &it = item(slot);
        if (it.childList != kNoList)
            for (const int32_t child : m_childLists[size_t(it.childList)])
                release(child, gone);
        gone(it.handle);
        free(slot);
    }
    void clear();

private:
    static constexpr size_t kBlockBits = 10;
    static constexpr size_t kBlockMask = (size_t(1) << kBlockBits) - 1;
    struct Handle
    {
        HTREEITEM handle;
        int32_t slot; // kNone once the item is gone
    };

    // The entry of `handle` in the table, or where it would go.
    std::vector<Handle>::iterator entryOf(HTREEITEM handle);
    std::vector<Handle>::const_iterator entryOf(HTREEITEM handle) const;
    std::vector<int32_t> &childrenOf(int32_t parent);
    void renumber(int32_t parent, qsizetype from);
    void dropChildList(Item &it);
    void free(int32_t slot);
    int32_t newSlot();

    std::vector<std::unique_ptr<Item[]>> m_blocks;
    // A deque: a list handed out stays where it is while others are added.
    std::deque<std::vector<int32_t>> m_childLists;
    std::vector<int32_t> m_freeChildLists;
    int32_t m_used = 0; // slots ever handed out
    std::vector<int32_t> m_freeSlots;
    std::vector<int32_t> m_top;
    std::vector<Handle> m_handles; // sorted by handle
    size_t m_deadHandles = 0;
    size_t m_live = 0;
};
