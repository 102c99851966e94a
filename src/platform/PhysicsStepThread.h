#ifndef PLATFORM_PHYSICSSTEPTHREAD_H
#define PLATFORM_PHYSICSSTEPTHREAD_H

#include <condition_variable>  // handing steps over and back
#include <mutex>               // the hand-over state
#include <thread>              // the thread itself

#include <LinearMath/btScalar.h>  // step lengths

// The thread on which a scene's steps are simulated, so that its owner can
// draw a frame meanwhile. One step at a time: begin() hands it over and
// returns at once, wait() returns once it is done. The thread is started by
// the first step and sleeps between steps, so a hand-over costs a wake-up,
// not a thread.
namespace platform {

class PhysicsWorld;

class PhysicsStepThread {
public:
    explicit PhysicsStepThread(PhysicsWorld& world);
    // Waits for the step in flight, then ends the thread.
    ~PhysicsStepThread();
    PhysicsStepThread(const PhysicsStepThread&) = delete;
    PhysicsStepThread& operator=(const PhysicsStepThread&) = delete;

    // Advances the world by `steps` fixed steps of stepLength seconds on the
    // thread (PhysicsWorld::advance). Until wait() returns, the caller must
    // leave the world alone and begin no other step.
    void begin(int steps, btScalar stepLength);
    // Returns once the step begun last is done; at once when none is.
    void wait();

private:
    void run();

    PhysicsWorld& world;
    std::mutex mutex;
    std::condition_variable stepBegun;
    std::condition_variable stepDone;
    bool busy = false;  // a step is handed over and not yet done
    bool stopping = false;
    int steps = 0;
    btScalar stepLength = 0;
    std::thread thread;
};

}  // namespace platform

#endif
