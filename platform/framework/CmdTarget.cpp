/*
 * Finds and runs the handlers stored by MapCommand, MapControl, MapCommandRange and
 * MapUpdateCommand. Exact id-and-code entries are always tried before ranges.
 */
#include "platform/framework/CmdTarget.h"

#include "platform/framework/CmdUI.h"

namespace framework {

namespace {

quint64 key(UINT id, int code)
{
    // The code goes in the high 32 bits and the id in the low 32 bits, so id 100 with code 1 gives
    // 0x100000064. Casting through uint32_t stops a negative code from spreading sign bits into
    // the id half.
    return (static_cast<quint64>(static_cast<uint32_t>(code)) << 32) | id;
}

} // namespace

BOOL CCmdTarget::OnCmdMsg(UINT id, int code)
{
    const auto it = m_commands.constFind(key(id, code));
    if (it != m_commands.constEnd()) {
        (*it)();
        return TRUE;
    }
    // Ranges answer only code 0, so a control notification never reaches them.
    if (code != 0)
        return FALSE;
    // The newest range wins, as with single entries.
    for (auto range = m_ranges.crbegin(); range != m_ranges.crend(); ++range) {
        if (id >= range->first && id <= range->last) {
            range->handler(id);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnUpdateCmdUI(CCmdUI *cmdUI)
{
    const auto it = m_updates.constFind(cmdUI->m_nID);
    if (it == m_updates.constEnd())
        return FALSE;
    (*it)(cmdUI);
    return TRUE;
}

void CCmdTarget::MapUpdateCommand(UINT id, std::function<void(CCmdUI *)> handler)
{
    m_updates.insert(id, std::move(handler));
}

void CCmdTarget::MapCommand(UINT id, std::function<void()> handler)
{
    m_commands.insert(key(id, 0), std::move(handler));
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_ranges.append(Range{first, last, std::move(handler)});
}

void CCmdTarget::MapControl(UINT id, int code, std::function<void()> handler)
{
    m_commands.insert(key(id, code), std::move(handler));
}

} // namespace framework
