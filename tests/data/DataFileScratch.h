#pragma once
// A fresh directory per test for the data file and export tests, and a
// guard that makes writes beyond a size fail, so a write can be broken
// half-way even for a test run with every permission.

#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"
#include "support/ScratchDirectory.h"

#include <sys/resource.h>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace galvo::testing {

// The shared scratch directory with its byte helpers.
using DataScratch = galvo::test::ScratchDirectory;
using galvo::test::ReadBytes;
using galvo::test::WriteBytes;

}  // namespace galvo::testing
