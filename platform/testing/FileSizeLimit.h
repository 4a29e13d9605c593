// A full disk for a test: while a TFileSizeLimit lives, no file of the process grows beyond `bytes`
// (RLIMIT_FSIZE, with SIGXFSZ ignored so a write fails with EFBIG). The limit holds for the whole
// process: keep it around the writes under test only. The destructor restores the limit and the
// signal's handling.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace varnel::testing {

class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(rlim_t bytes) {
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        if (!ok_) return;
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit() {
        if (ok_) ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    bool Ok() const { return ok_; }

  private:
    rlimit old_{};
    bool ok_ = false;
    void (*oldSignal_)(int) = SIG_DFL;
};

} // namespace varnel::testing
