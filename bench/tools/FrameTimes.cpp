// Times the real game's frames from fixed views of the shipped world: the
// ball is put at rest at a place, the camera turned, and every frame (update,
// all passes, the buffer swap) is timed until the GL has finished it, with
// the processor time the whole process (Mesa's drawing threads included)
// and its main thread alone took for it, and the resident memory after
// each view with its peak so far. The game's own timing report, which
// finishes each stage before it reads the clock, gives the split between
// the passes and the render queue's draw calls in each.
//
//   frame_times DATA_FOLDER [FRAMES] [VIEW...]
//
// Views: start (the ball's start in the city's middle), street (down a
// street of the city), lake (the lake in view from its east shore), river
// (the river south of the city with the city behind it), dusk (the start
// while the two sky domes fade into each other), skyline (the start looking
// up at the houses and the sky). With FRAME_TIMES_IMAGES set
// to a folder, the last frame of each view is written there as VIEW.ppm, to
// compare the picture before and after a change; FRAME_TIMES_DAY (a share of
// the day, 0 to 1) holds every view at that time of day, so that the light
// is the same in both. Needs a display;
// bench/frames.sh runs it under Xvfb at 1024 x 768.
#include <GL/glew.h>      // glFinish; must precede the other GL headers
#include <GL/freeglut.h>  // glutInit

#include <sys/resource.h>  // processor time of all threads and of the main one
#include <unistd.h>        // getpid

#include <algorithm>   // std::sort
#include <chrono>      // wall time
#include <cstdio>      // the table
#include <cstdlib>     // atoi, strtod, getenv
#include <cstring>     // strcmp
#include <filesystem>  // the working folder and its links
#include <fstream>     // the log
#include <string>      // view names, log lines
#include <vector>      // frame times

#include "engine/Engine.h"         // the engine singleton
#include "engine/GlutCallbacks.h"  // frames as GLUT delivers them
#include "game/Game.h"             // the game singleton
#include "game/entities/CharacterEntity.h"  // the ball's lift
#include "platform/Heap.h"                  // the heap kept as the game keeps it

namespace fs = std::filesystem;

namespace {

struct View {
    const char* name;
    float x;
    float z;
    float yaw;       // the camera's, degrees; 180 looks north (along -z)
    float pitch;     // the camera's, degrees; above 0 looks up
    float dayShare;  // the time of day, a share of the day; below 0 as it is
};

const View kViews[] = {
    {"start", 400.0f, -400.0f, 180.0f, -20.0f, -1.0f},
    {"street", 325.0f, -300.0f, 180.0f, -20.0f, -1.0f},
    {"lake", 306.0f, -640.0f, 90.0f, -20.0f, -1.0f},
    {"river", 420.0f, -610.0f, 180.0f, -20.0f, -1.0f},
    // Fifteen seconds before sunset in the shipped day of 2400 seconds.
    {"dusk", 400.0f, -400.0f, 180.0f, -20.0f, 0.99375f},
    {"skyline", 400.0f, -400.0f, 180.0f, 15.0f, -1.0f},
};

const int kSettleFrames = 40;

// The view's time of day, or the one FRAME_TIMES_DAY gives every view, so
// that pictures of a view before and after a change show the same light.
float dayShare(const View& view) {
    const char* fixed = std::getenv("FRAME_TIMES_DAY");
    return fixed != nullptr ? std::strtof(fixed, nullptr) : view.dayShare;
}

// Of the whole process (RUSAGE_SELF) or of the calling thread alone
// (RUSAGE_THREAD): the game's own code and the GL driver's share of each
// draw call run on the main thread, Mesa's rasterising on threads of its own.
double processorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process's resident memory now and at most so far, in MB.
void residentMemory(int& now, int& peak) {
    now = 0;
    peak = 0;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            now = std::atoi(line.c_str() + 6) / 1024;
        } else if (line.rfind("VmHWM:", 0) == 0) {
            peak = std::atoi(line.c_str() + 6) / 1024;
        }
    }
}

void linkData(const fs::path& data, const fs::path& folder) {
    fs::create_directories(folder / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        if (entry.path().filename() != "logfile.txt") {
            fs::create_symlink(fs::absolute(entry.path()), folder / "data" / entry.path().filename());
        }
    }
}

void frame() {
    displayCallback();
    glFinish();
}

void placeBall(float x, float z) {
    const float radius = 0.5f;
    const Vector3 ground = engine.physicEngine.raycast(Vector3(x, 1000.0f, z), Vector3(0, -1, 0));
    Matrix placement;
    placement.setTranslation(x, ground.y + radius - CharacterEntity::kLift, z);
    platform::PhysicsActor* ball = game.prince.getActor()->getActor();
    const platform::PhysicsVector still;
    ball->setLinearVelocity(still);
    ball->setAngularVelocity(still);
    game.prince.setWorldMatrix(placement);
}

void lookFrom(const View& view) {
    placeBall(view.x, view.z);
    game.camera.init();
    game.camera.yaw = view.yaw;
    game.camera.pitch = view.pitch;
    game.camera.updateRotation();
    if (dayShare(view) >= 0.0f) {
        game.lighting.dayTime = game.lighting.dayLength * dayShare(view);
        game.lighting.dayPhase = 0.0f;
    }
}

// The stage lines of the timing reports logged since the given line, with
// the render queue's draw calls of each pass.
struct Stages {
    double sums[5] = {0, 0, 0, 0, 0};
    int reports = 0;
    double drawCalls[4] = {0, 0, 0, 0};  // shadow, reflection, refraction, final
    int drawCallReports = 0;
};

// Adds the four counts of a "Draw Calls:" line.
void addDrawCalls(const char* counts, Stages& stages) {
    int passes[4] = {0, 0, 0, 0};
    if (std::sscanf(counts, "%d shadow, %d reflection, %d refraction, %d final", &passes[0],
                    &passes[1], &passes[2], &passes[3]) != 4) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        stages.drawCalls[k] += passes[k];
    }
    ++stages.drawCallReports;
}

Stages stagesSince(size_t firstLine, size_t& lineCount) {
    static const char* const labels[5] = {"Shadow Map:", "Entity Sammlung:", "Wasser Reflektion:",
                                          "Wasser Refraktion:", "Rendering:"};
    static const char drawCallLabel[] = "Draw Calls:";
    Stages stages;
    std::ifstream log("data/logfile.txt");
    std::string line;
    size_t number = 0;
    while (std::getline(log, line)) {
        if (number++ < firstLine) {
            continue;
        }
        const size_t drawCallsAt = line.find(drawCallLabel);
        if (drawCallsAt != std::string::npos) {
            addDrawCalls(line.c_str() + drawCallsAt + std::strlen(drawCallLabel), stages);
        }
        for (int k = 0; k < 5; ++k) {
            const size_t at = line.find(labels[k]);
            if (at != std::string::npos) {
                stages.sums[k] += std::strtod(line.c_str() + at + std::strlen(labels[k]), nullptr);
                stages.reports += k == 4 ? 1 : 0;
            }
        }
    }
    lineCount = number;
    return stages;
}

// The last frame as a binary PPM. The software GL swaps by copying the back
// buffer to the window, so that buffer still holds what the swap showed.
void writeImage(const std::string& path) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    std::vector<unsigned char> pixels(static_cast<size_t>(3 * width * height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::ofstream image(path, std::ios::binary);
    image << "P6\n" << width << " " << height << "\n255\n";
    // GL's rows run bottom up, the image's top down.
    for (int row = height - 1; row >= 0; --row) {
        image.write(reinterpret_cast<const char*>(&pixels[static_cast<size_t>(3 * width * row)]),
                    3 * width);
    }
}

void timeView(const View& view, int frames, size_t& logLines) {
    lookFrom(view);
    for (int k = 0; k < kSettleFrames; ++k) {
        frame();
    }
    stagesSince(0, logLines);
    std::vector<double> wall;
    const double cpuBefore = processorSeconds(RUSAGE_SELF);
    const double mainBefore = processorSeconds(RUSAGE_THREAD);
    for (int k = 0; k < frames; ++k) {
        if (dayShare(view) >= 0.0f) {
            game.lighting.dayTime = game.lighting.dayLength * dayShare(view);
        }
        const auto begin = std::chrono::steady_clock::now();
        frame();
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 begin)
                           .count());
    }
    const double cpu = 1000.0 * (processorSeconds(RUSAGE_SELF) - cpuBefore) / frames;
    const double mainThread = 1000.0 * (processorSeconds(RUSAGE_THREAD) - mainBefore) / frames;
    if (const char* folder = std::getenv("FRAME_TIMES_IMAGES")) {
        writeImage(std::string(folder) + "/" + view.name + ".ppm");
    }
    const Stages stages = stagesSince(logLines, logLines);
    std::vector<double> sorted = wall;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&sorted](double share) {
        return sorted[static_cast<size_t>(share * static_cast<double>(sorted.size() - 1))];
    };
    int resident = 0;
    int peak = 0;
    residentMemory(resident, peak);
    std::printf("%-7s median %6.2f  p90 %6.2f  worst %6.2f  cpu %7.2f (main thread %6.2f) "
                "ms/frame  instances %4d  rss %4d MB (peak %4d)",
                view.name, at(0.5), at(0.9), sorted.back(), cpu, mainThread,
                engine.renderer.getInstanceCount(), resident, peak);
    if (stages.reports > 0) {
        std::printf("  | shadow %.2f collect %.2f reflect %.2f refract %.2f final %.2f (%d)",
                    1000 * stages.sums[0] / stages.reports, 1000 * stages.sums[1] / stages.reports,
                    1000 * stages.sums[2] / stages.reports, 1000 * stages.sums[3] / stages.reports,
                    1000 * stages.sums[4] / stages.reports, stages.reports);
    }
    if (stages.drawCallReports > 0) {
        const auto mean = [&stages](int pass) {
            return stages.drawCalls[pass] / stages.drawCallReports;
        };
        std::printf("  | draws shadow %.0f reflect %.0f refract %.0f final %.0f total %.0f",
                    mean(0), mean(1), mean(2), mean(3), mean(0) + mean(1) + mean(2) + mean(3));
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_times DATA_FOLDER [FRAMES] [VIEW...]\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    const fs::path folder = fs::temp_directory_path() / ("frame_times." + std::to_string(getpid()));
    linkData(data, folder);
    fs::current_path(folder);

    platform::keepFreedHeap();
    int glutArgc = 1;
    char name[] = "frame_times";
    char* glutArgv[] = {name, nullptr};
    glutInit(&glutArgc, glutArgv);
    if (!engine.init()) {
        return 1;
    }
    // The table is the output; the log still goes to its file.
    engine.settingManager.set("console_logging", "0");
    registerGlutCallbacks();
    game.initPhase1();
    frame();
    // Any key leaves the start text.
    keyboardCallback(' ', 0, 0);
    keyboardUpCallback(' ', 0, 0);

    size_t logLines = 0;
    for (const View& view : kViews) {
        bool wanted = argc <= 3;
        for (int k = 3; k < argc; ++k) {
            wanted = wanted || std::strcmp(argv[k], view.name) == 0;
        }
        if (wanted) {
            timeView(view, frames, logLines);
        }
    }
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
    return 0;
}
