#pragma once
// A page that steps through sub-pages itself (the wireless profile pages).
// The wizard window hands forward and back on it to these operations and
// relies only on their answers.
class TSubPageHost {
public:
    virtual ~TSubPageHost() = default;
    // true: the wizard leaves the container forward.
    virtual bool SubPageForward() = 0;
    // true: the wizard leaves the container backward.
    virtual bool SubPageBack() = 0;
};
