// The precompiled header of the GoogleTest programs: the framework and the standard headers
// most tests include. Only outside headers belong here, never one of ours.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
