#ifndef VORN_PHYSICS_B2SETTINGS_H
#define VORN_PHYSICS_B2SETTINGS_H

#include <cstddef>
#include <cstdint>

namespace vorn {
namespace physics {

typedef std::int8_t int8;
typedef std::int16_t int16;
typedef std::int32_t int32;
typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;

constexpr float b2_pi = 3.14159265359f;
constexpr float FLT_EPSILON_B2 = 1.1920929e-7f;
constexpr float FLT_MAX_B2 = 3.4028235e38f;

// Tuning constants, in world units, seconds and radians.
constexpr float b2LinearSlop = 0.005f;
constexpr float b2AngularSlop = 2.0f / 180.0f * b2_pi;
constexpr float b2VelocityThreshold = 1.0f;
constexpr float b2MaxLinearCorrection = 0.2f;
constexpr float b2MaxAngularCorrection = 8.0f / 180.0f * b2_pi;
constexpr float b2TimeToSleep = 0.5f;
constexpr float b2LinearSleepTolerance = 0.01f;
// The plain quotient, deliberately not converted to radians: resting bodies
// are judged by this exact threshold.
constexpr float b2AngularSleepTolerance = 2.0f / 180.0f;
constexpr float b2ToiSlop = 8.0f * b2LinearSlop;

constexpr int32 b2MaxProxies = 512;
constexpr int32 b2MaxPairs = 4096;
constexpr int32 b2MaxShapesPerBody = 64;
constexpr int32 b2MaxPolyVertices = 8;
constexpr int32 b2MaxManifoldPoints = 2;
constexpr int32 b2MaxDistanceIterations = 20;
constexpr int32 b2MaxToiIterations = 50;

constexpr uint16 b2_nullProxy = 0xFFFF;
constexpr uint8 b2_nullFeature = 0xFF;

// Heap access of the engine.
void* b2PhysAlloc(std::size_t size);
void b2PhysFree(void* mem);

// Set when the pair table overflowed; a world does not step while it is set.
void b2SetWorldOverloaded(bool overloaded);
bool b2IsWorldOverloaded();

enum b2LogType
{
    e_logDebug,
    e_logWarning,
};

// The one way the engine writes to the program's log.
void b2Log(const char* line, b2LogType type = e_logDebug);

} // namespace physics
} // namespace vorn

#endif
