#pragma once

// Lets a file's mode bits bind the test while a guard lives, also when the tests run as root,
// who may otherwise write a file that no one may write: the thread sets aside its power to
// override them, and takes it back when the guard ends. A file made read-only then refuses the
// program as it would refuse any user.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sorvanta::testing {

class ModeBitsBind {
public:
    ModeBitsBind() {
        if (::syscall(SYS_capget, &header_, caps_) != 0)
            return;
        saved_ = caps_[0].effective;
        caps_[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        set_ = ::syscall(SYS_capset, &header_, caps_) == 0;
    }
    ~ModeBitsBind() {
        if (!set_)
            return;
        caps_[0].effective = saved_;
        ::syscall(SYS_capset, &header_, caps_);
    }
    ModeBitsBind(const ModeBitsBind &) = delete;
    ModeBitsBind &operator=(const ModeBitsBind &) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps_[2]{};
    unsigned saved_ = 0;
    bool set_ = false;
};

} // namespace sorvanta::testing
