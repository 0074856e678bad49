#include "tests/harness/OtherUser.h"

namespace harness {

std::vector<std::string> asOtherUser(const std::vector<std::string> &argv)
{
    const std::string id = std::to_string(kOtherUid);
    std::vector<std::string> full = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--"};
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
}

void makeFolderAsOtherUser(const std::string &path)
{
    runChecked(asOtherUser({"/bin/mkdir", "-m", "0700", path}));
}

void makeFileAsOtherUser(const std::string &path)
{
    runChecked(asOtherUser({"/usr/bin/touch", path}));
}

void linkAsOtherUser(const std::string &target, const std::string &link)
{
    runChecked(asOtherUser({"/bin/ln", "-s", target, link}));
}

} // namespace harness
