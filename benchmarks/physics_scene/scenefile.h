// The scene files that the physics benchmark and its yardstick both read, the
// facts both report and the timing both take. It includes no engine header, so
// that each program sees only its own physics engine (the two engines' class
// names clash).
//
// Scene files hold one command per line ('#' starts a comment):
//   world <half width> <half height> <gravity x> <gravity y> <sleep 0|1>
//   step <dt> <iterations> <step count> [<untimed steps before them>]
//   box <x> <y> <half width> <half height> <angle> <density> <friction> <restitution>
//   circle <x> <y> <radius> <density> <friction> <restitution>
//   body <x> <y> <density> <friction> <restitution>, then tri lines, then end
//   tri <x1> <y1> <x2> <y2> <x3> <y3>     (counter-clockwise, body frame)
//   revolute <body index 1> <body index 2> <anchor x> <anchor y> <breakable 0|1>
// Bodies are numbered from 0 in the order they appear; -1 is the ground.

#ifndef BENCHMARKS_PHYSICS_SCENE_SCENEFILE_H
#define BENCHMARKS_PHYSICS_SCENE_SCENEFILE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <time.h>

namespace physics_scene {

struct Scene
{
    float halfWidth = 100.0f;
    float halfHeight = 100.0f;
    float gravityX = 0.0f;
    float gravityY = 10.0f;
    bool doSleep = true;
    float dt = 0.017f;
    int iterations = 15;
    int steps = 300;
    // Steps run before the timed ones, so that a scene can be timed once it
    // has come to rest, or just around one moment.
    int untimedSteps = 0;
    std::vector<std::string> lines; // the body and joint commands
};

// Reads the world and step settings and keeps the body and joint commands for
// the engine's own builder; false with a message on a bad file.
inline bool ReadScene(const std::string& path, Scene* scene, std::string* error)
{
    std::ifstream file(path);
    if (!file)
    {
        *error = "cannot open " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command[0] == '#')
            continue;
        if (command == "world")
        {
            float hw, hh, gx, gy;
            int sleep;
            if (!(in >> hw >> hh >> gx >> gy >> sleep) || hw <= 0.0f || hh <= 0.0f)
            {
                *error = path + ":" + std::to_string(number) + ": bad world line";
                return false;
            }
            scene->halfWidth = hw;
            scene->halfHeight = hh;
            scene->gravityX = gx;
            scene->gravityY = gy;
            scene->doSleep = sleep != 0;
        }
        else if (command == "step")
        {
            if (!(in >> scene->dt >> scene->iterations >> scene->steps) || scene->steps <= 0)
            {
                *error = path + ":" + std::to_string(number) + ": bad step line";
                return false;
            }
            int untimed = 0;
            if (in >> untimed)
            {
                if (untimed < 0)
                {
                    *error = path + ":" + std::to_string(number) + ": bad step line";
                    return false;
                }
                scene->untimedSteps = untimed;
            }
        }
        else
        {
            scene->lines.push_back(line);
        }
    }
    return true;
}

// What a scene looks like after its steps, so that a reader sees the scene
// did its work.
struct Facts
{
    int bodies = 0;
    int statics = 0;
    int shapes = 0;
    int sleeping = 0;
    int frozen = 0;
    int contacts = 0;
    int touching = 0;
    int joints = 0;
    int brokenJoints = 0;
    float maxJointGap = 0.0f;
    float meanDrop = 0.0f;
    float maxSpeed = 0.0f;
    // Gravity points down the y axis, so the highest body has the least y.
    float topY = 0.0f;
    float startTopY = 0.0f;
    bool overloaded = false;
};

// The processor time of the calling thread in milliseconds: on a shared,
// busy machine it leaves out the time other programs held the processor.
inline double ThreadMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Runs the scene's untimed steps, then returns the milliseconds per step of
// its timed ones (thread processor time).
template <class StepFunction>
double TimeSteps(const Scene& scene, StepFunction step)
{
    for (int s = 0; s < scene.untimedSteps; ++s)
        step();
    double start = ThreadMilliseconds();
    for (int s = 0; s < scene.steps; ++s)
        step();
    return (ThreadMilliseconds() - start) / scene.steps;
}

// The upper median: the middle of an odd count, the larger middle one of an
// even count.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline void PrintReport(const std::string& name, double msPerStep, int runs, const Scene& scene, const Facts& facts)
{
    std::printf("%-8s %8.3f ms/step (median of %d runs of %d steps", name.c_str(), msPerStep, runs, scene.steps);
    if (scene.untimedSteps > 0)
        std::printf(" after %d untimed", scene.untimedSteps);
    std::printf(", dt %.3f, %d iterations)\n", scene.dt, scene.iterations);
    std::printf("         bodies %d, shapes %d, contacts %d (%d touching), joints %d (%d broken, widest gap %.3f)\n",
                facts.bodies, facts.shapes, facts.contacts, facts.touching, facts.joints, facts.brokenJoints,
                facts.maxJointGap);
    std::printf("         awake %d, asleep %d, frozen %d, mean drop %.2f, fastest %.2f%s\n",
                facts.bodies - facts.statics - facts.sleeping, facts.sleeping, facts.frozen, facts.meanDrop,
                facts.maxSpeed, facts.overloaded ? ", OVERLOADED" : "");
    std::printf("         top body at y %.2f (started at %.2f)\n", facts.topY, facts.startTopY);
}

// Reads the scene, runs it the given number of times and prints the median
// time with the facts of the last run. runOnce(scene, &msPerStep, &facts,
// &error) builds and steps one fresh world; false when it cannot be built.
template <class RunOnce>
bool RunScene(const std::string& name, const std::string& path, int runs, RunOnce runOnce)
{
    Scene scene;
    std::string error;
    if (!ReadScene(path, &scene, &error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }

    std::vector<double> msPerStep;
    Facts facts;
    for (int run = 0; run < runs; ++run)
    {
        double ms = 0.0;
        if (!runOnce(scene, &ms, &facts, &error))
        {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        msPerStep.push_back(ms);
    }

    PrintReport(name, Median(msPerStep), runs, scene, facts);
    return true;
}

// Runs the named scenes of the folder five times each with RunScene, in the
// order given; no names runs every benchmark scene in a fixed order. True when
// all of them ran.
template <class RunOnce>
bool RunAllScenes(const std::string& folder, const std::vector<std::string>& names, RunOnce runOnce)
{
    const int runs = 5;
    std::vector<std::string> all = names;
    if (all.empty())
        all = {"pyramid", "rain",   "rope",  "drawn",   "pile",    "landing", "row50",   "row100",
               "row200",  "row400", "stacks", "settled", "rest100", "rest200", "rest400", "rain400"};
    bool ok = true;
    for (const std::string& name : all)
        ok = RunScene(name, folder + "/" + name + ".scene", runs, runOnce) && ok;
    return ok;
}

// The programs' command line: [scene folder [scene name...]].
template <class RunOnce>
int RunFromCommandLine(int argc, char** argv, const char* defaultFolder, RunOnce runOnce)
{
    const std::string folder = argc > 1 ? argv[1] : defaultFolder;
    const std::vector<std::string> names(argv + std::min(argc, 2), argv + argc);
    return RunAllScenes(folder, names, runOnce) ? 0 : 1;
}

} // namespace physics_scene

#endif
