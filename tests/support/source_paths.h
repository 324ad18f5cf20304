#pragma once
// Where the tests and benchmarks find the checkout's content, test data and recorded runs. The paths are
// compiled into one generated file of the build (source_paths.cpp), not into every test, so that the tests of
// another checkout of the same sources compile to the same objects and the compiler cache serves them.
// Every test and benchmark sees these through FREERUN_CONTENT_DIR, FREERUN_TEST_DATA_DIR and FREERUN_RUNS_DIR.

namespace freerun::source_paths {

extern const char* const kContentDir;
extern const char* const kTestDataDir;
extern const char* const kRunsDir;

}  // namespace freerun::source_paths
