/*
 * Runs one step at a time on a worker thread, sharing busy, stopping and the step values under one
 * mutex. begin() starts the thread on first use and wakes it afterwards.
 */
#include "platform/PhysicsStepThread.h"

#include "platform/PhysicsWorld.h"  // the world the steps advance

namespace platform {

PhysicsStepThread::PhysicsStepThread(PhysicsWorld& steppedWorld) : world(steppedWorld) {}

PhysicsStepThread::~PhysicsStepThread() {
    if (!thread.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    stepBegun.notify_one();
    thread.join();
}

void PhysicsStepThread::begin(int stepCount, btScalar length) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        busy = true;
        steps = stepCount;
        stepLength = length;
    }
    if (thread.joinable()) {
        stepBegun.notify_one();
    } else {
        thread = std::thread(&PhysicsStepThread::run, this);
    }
}

void PhysicsStepThread::wait() {
    std::unique_lock<std::mutex> lock(mutex);
    stepDone.wait(lock, [this] { return !busy; });
}

void PhysicsStepThread::run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        stepBegun.wait(lock, [this] { return busy || stopping; });
        // stopping ends the loop only when no step is busy, so a step handed over still runs
        // before the thread exits.
        if (!busy) {
            return;
        }
        const int count = steps;
        const btScalar length = stepLength;
        // The lock is released while the world advances, so wait() can block on stepDone
        // meanwhile.
        lock.unlock();
        world.advance(count, length);
        lock.lock();
        busy = false;
        stepDone.notify_one();
    }
}

}  // namespace platform
