// The version of this release of the program.
#pragma once

inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 3;
inline constexpr int kVersionRevision = 517;
