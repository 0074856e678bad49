#pragma once
// A record's handle on a block of members that many records have alike:
// equal blocks are held once. A block, once shared, is never changed: reads
// go through -> and never copy it; edit() gives the record a block of its
// own first when it shares one.
#include <QHashFunctions>
#include <QSharedDataPointer>

template<typename Block>
class SharedBlock
{
public:
    // Every new record starts on one block of the initial values.
    SharedBlock() : m_block(initialBlock()) {}

    const Block *operator->() const { return m_block.constData(); }
    const Block &operator*() const { return *m_block.constData(); }
    Block &edit() { return *m_block.data(); }

    bool sharesBlockWith(const SharedBlock &other) const { return m_block.constData() == other.m_block.constData(); }

    // Equal when the members are, whether the blocks are one or two.
    friend bool operator==(const SharedBlock &a, const SharedBlock &b) { return a.sharesBlockWith(b) || *a == *b; }
    friend size_t qHash(const SharedBlock &a, size_t seed = 0) { return qHash(*a, seed); }

private:
    static const QSharedDataPointer<Block> &initialBlock()
    {
        static const QSharedDataPointer<Block> block(new Block);
        return block;
    }

    QSharedDataPointer<Block> m_block;
};
