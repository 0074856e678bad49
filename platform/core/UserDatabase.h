#pragma once
// Lookups in the user database (passwd and group), which may be a directory
// service that is slow or never answers. The programs look users up with
// locks held that every trap waits for (the trap log's), so no lookup may
// hold its caller for long.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
// True once `lookup` has run, within the wait.
bool LookUpInTime(std::function<void()> lookup);
} // namespace detail

// Runs `lookup`, which gives a std::optional (none: the database could not
// say), on a thread of its own and waits for it a few seconds at most; none
// when it did not end by then. One lookup runs at a time in the process: an
// ask waits for the one under way, within its own wait, and while one has
// outlived a wait already (a database that does not answer), others are
// given none at once rather than start more. `lookup` may outlive its
// caller, so it owns what it uses (takes it by value). Nothing is kept from
// one ask to the next: users join and leave groups meanwhile.
template<typename Lookup>
std::invoke_result_t<Lookup &> AskUserDatabase(Lookup lookup)
{
    using Answer = std::invoke_result_t<Lookup &>;
    auto answer = std::make_shared<Answer>();
    if (!detail::LookUpInTime([answer, lookup = std::move(lookup)]() mutable { *answer = lookup(); }))
        return Answer();
    return std::move(*answer);
}

} // namespace platform
