#pragma once

#include "link/RealClock.h"

// For end-to-end tests over a real port: receive waits are real (the bytes
// really travel), pauses only move the clock on, so an 8 s settle or the
// parameter pacing costs no real time.
class HybridClock : public RealClock
{
public:
    double now() const override { return RealClock::now() + m_skipped; }
    bool pause(double seconds) override;
    bool waitForInput(double deadline, LinkTransport& transport, qint64 seen) override;

    // For a test of a silent logger: a receive wait that sees nothing arrive
    // for `realSeconds` of real time takes the line for silent and moves the
    // clock on to its deadline, so a 60 s time-out costs that much only.
    void skipSilences(double realSeconds) { m_silence = realSeconds; }

private:
    double m_skipped = 0.0;
    double m_silence = 0.0; // 0: every wait real
};
