#include "platform/core/Capabilities.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

bool readCapabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

} // namespace

bool DropCapabilities()
{
    // Ambient ones would pass to the programs the console starts.
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    // Without a permitted capability none can be made effective again; a
    // set-user-ID change cannot keep one either.
    ::prctl(PR_SET_KEEPCAPS, 0, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capset, &header, none) != 0)
        return false;
    __user_cap_data_struct left[_LINUX_CAPABILITY_U32S_3] = {};
    if (!readCapabilities(left))
        return false;
    for (const __user_cap_data_struct &word : left)
        if (word.effective || word.permitted || word.inheritable)
            return false;
    for (int capability = 0; capability <= CAP_LAST_CAP; ++capability)
        if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_IS_SET, capability, 0, 0) > 0)
            return false;
    return true;
}

} // namespace platform
